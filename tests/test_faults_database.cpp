// The console's database misbehaves, tempos-tv stays on air: the server goes
// down during the classification pages and comes back, and the programs'
// password is not the server's until the site puts it right. A server of the
// suite's own, so that stopping it disturbs no other suite.
#include "databaseserver.h"
#include "samplerace.h"
#include "testmain.h"

#include <QSqlQuery>

using namespace zev;

namespace {

const QString kFiles = QStringLiteral("fltd_");

bool anyStartsWith(const QStringList &lines, const QStringList &starts)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
        return std::any_of(starts.cbegin(), starts.cend(), [&](const QString &start) { return line.startsWith(start); });
    });
}

} // namespace

class TestFaultsDatabase : public QObject
{
    Q_OBJECT

    DatabaseServer server;
    OnAir air;
    bool passwordChanged = false;

    OverlayWindow &overlay() const { return static_cast<OverlayWindow &>(*air.program->window); }
    QString heading() const { return air.program->text("lblClassCat"); }

    // The password the server keeps for the programs' user.
    bool setServerPassword(const QString &password)
    {
        for (const char *host : {"127.0.0.1", "localhost"}) {
            QSqlQuery alter(air.db->database());
            alter.prepare(QStringLiteral("alter user 'zev'@'%1' identified by ?").arg(QLatin1String(host)));
            alter.addBindValue(password);
            if (!alter.exec())
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        qputenv("ZEV_DB_PORT", QByteArray::number(server.port()));
    }
    void cleanup()
    {
        qunsetenv("ZEV_DB_PASSWORD");
        if (std::exchange(passwordChanged, false))
            QVERIFY2(setServerPassword(TestDatabase::password()), "alter user");
        air.stop();
    }

    void serverDownDuringTheCarousel()
    {
        air.start(temposTvProgram(), kFiles);
        if (QTest::currentTestFailed())
            return;
        ProgramRig &program = *air.program;
        program.tick([&] { overlay().tmrIntervaloTimer(); }); // a minute without feed
        QTRY_COMPARE(heading(), "Dianteira Turbo");

        QVERIFY2(server.stop(), qPrintable(server.errorString()));
        const QStringList lost{"Lost connection", "MySQL server has gone away", "Can't connect", "Server has gone away"};
        // The page tick fails: logged, the page stays as it was and paging stops.
        program.tick([&] { overlay().tmrResultTimer(); });
        QVERIFY2(anyStartsWith(program.log(), lost), qPrintable(program.log().constLast()));
        QCOMPARE(heading(), "Dianteira Turbo");
        QVERIFY(!overlay().tmrResult.isActive());
        QVERIFY(program.shown("pnlClass"));
        // So does every idle tick while the server is down.
        const qsizetype logged = program.log().size();
        program.tick([&] { overlay().tmrIntervaloTimer(); });
        QCOMPARE(program.log().size(), logged + 1);
        QVERIFY(!overlay().tmrResult.isActive());

        QVERIFY2(server.startAgain(), qPrintable(server.errorString()));
        // The next idle tick finds the server again without a new discovery.
        program.tick([&] { overlay().tmrIntervaloTimer(); });
        QTRY_COMPARE(heading(), "Dianteira Turbo");
        QVERIFY(overlay().tmrResult.isActive());
        QCOMPARE(program.log().size(), logged + 1);
        playRaceUpTo(air, "times and the winner");
    }

    // The programs' password is not the server's: every reconnect tick logs
    // the refusal and tries again; once the site changes the server's
    // password the program connects on its own.
    void wrongPassword()
    {
        air.prepare(kFiles);
        if (QTest::currentTestFailed())
            return;
        const QString programsPassword = QStringLiteral("changed-at-the-site");
        qputenv("ZEV_DB_PASSWORD", programsPassword.toUtf8());
        air.launch(temposTvProgram());
        ProgramRig &program = *air.program;
        QVERIFY(program.logHas("Access denied for user 'zev'"));
        QTRY_VERIFY(air.console->pings() >= 3);
        QCOMPARE(program.log().filter("Access denied").size(), air.console->pings());
        QVERIFY(overlay().link.TimerErro.isActive());
        QCOMPARE(air.console->connectionCount(), 0);

        passwordChanged = true;
        QVERIFY2(setServerPassword(programsPassword), "alter user");
        QTRY_COMPARE(air.console->clientCount(), 1);
        QTRY_COMPARE(air.console->received(0), QByteArray("TVTempos:Conectado"));
        playRaceUpTo(air, "times and the winner");
    }
};

ZEV_TEST_MAIN(TestFaultsDatabase)
#include "test_faults_database.moc"
