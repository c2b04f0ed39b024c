// The console's database misbehaves, the programs stay on air: the server
// goes down during the classification pages and comes back; it hangs (stopped
// with SIGSTOP, its connections open and unanswered) during the pages, during
// a pairing of tempos-tv, during an "Alinhar" of tela-lista and before the
// first discovery, and goes on;
// the programs' password is not the server's until the site puts it right.
// Every test has a server of its own, so that stopping it disturbs no other.
#include "tests/support/databaseserver.h"
#include "tests/support/holdmonitor.h"
#include "tests/support/samplerace.h"
#include "tests/testmain.h"

#include <QSqlQuery>

using namespace zev;
using namespace zev::faceoff;
using namespace zev::overlay;

namespace {

const QString kFiles = QStringLiteral("fltd_");
constexpr int kHangMs = 12000;     // over a whole window of the hold budget
constexpr int kComeBackMs = 10000; // pages and photos, once the server answers again

bool anyStartsWith(const QStringList &lines, const QStringList &starts)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
        return std::any_of(starts.cbegin(), starts.cend(), [&](const QString &start) { return line.startsWith(start); });
    });
}

// Records that may fail come in blocks of their own, far enough apart not to
// join: a failure drops the rest of its block.
const QString kNextPairing = QStringLiteral(
    "send Nova:@\n"
    "send num_pilotoA:9@pilA:VINÍCIUS MOREIRA@apelidoA:Vini@carA:Chevrolet Camaro SS@catA:Pro Mod@BatA:1@\n"
    "wait 100\nsend cod_pilotoA:117@\nwait 100\n"
    "send num_pilotoB:88@pilB:SÉRGIO LUIZ BARBOSA@apelidoB:Serjão@carB:Chevrolet Kadett GSi@catB:Pro Mod@BatB:1@\n"
    "wait 100\nsend cod_pilotoB:120@\nwait 100\n"
    "send Alinhar:@\nwait 100\n");
const QString kCodesAndAlign =
    QStringLiteral("send cod_pilotoA:117@\nwait 100\nsend cod_pilotoB:120@\nwait 100\nsend Alinhar:@\nwait 100\n");

} // namespace

class TestFaultsDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<DatabaseServer> server;
    OnAir air;

    ProgramRig &program() const { return *air.program; }
    OverlayWindow &overlay() const { return static_cast<OverlayWindow &>(*air.program->window); }
    FaceoffWindow &faceoff() const { return static_cast<FaceoffWindow &>(*air.program->window); }
    QString heading() const { return air.program->text("lblClassCat"); }

    void play(const QString &script) { QVERIFY2(air.play(script), qPrintable(air.player->errors())); }

    // The server answers again; the script is played every half second until
    // `back` holds. False when that took longer than the programs may take.
    template <typename Back>
    bool resumeAndPlayUntil(const QString &script, Back back)
    {
        if (!server->resume())
            return false;
        QElapsedTimer since;
        since.start();
        for (;;) {
            if (!air.play(script))
                return false;
            if (back())
                return since.elapsed() <= kComeBackMs;
            if (since.elapsed() > kComeBackMs)
                return false;
            QTest::qWait(500);
        }
    }

    static void checkHolds(const HoldMonitor &monitor)
    {
        QVERIFY2(monitor.longestMs() <= 1000, qPrintable(QStringLiteral("held %1 ms at once").arg(monitor.longestMs())));
        const qint64 most = monitor.mostInAnyWindowMs(10000);
        QVERIFY2(most <= 2000, qPrintable(QStringLiteral("held %1 ms in 10 s").arg(most)));
    }

    void checkPhoto(const char *picture, int code)
    {
        const QImage stored = pictureInDatabase(*air.db, "VEICULO", code, "FOTO_PILOTO", "NOME_ARQ_FOTO");
        QVERIFY(!stored.isNull());
        QCOMPARE(program().picture(picture), stored.size());
    }

    // The programs' password as the server keeps it.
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
    void init()
    {
        server = std::make_unique<DatabaseServer>();
        QVERIFY2(server->start(), qPrintable(server->errorString()));
        qputenv("ZEV_DB_PORT", QByteArray::number(server->port()));
    }
    void cleanup()
    {
        qunsetenv("ZEV_DB_PASSWORD");
        server->resume();
        air.stop();
        server.reset();
    }

    void serverDownDuringTheCarousel()
    {
        air.start(temposTvProgram(), kFiles);
        if (QTest::currentTestFailed())
            return;
        program().tick([&] { overlay().carousel().tmrIntervaloTimer(); }); // a minute without feed
        QTRY_COMPARE(heading(), "Dianteira Turbo");

        QVERIFY2(server->stop(), qPrintable(server->errorString()));
        const QStringList lost{"Lost connection", "MySQL server has gone away", "Can't connect", "Server has gone away"};
        // The page tick fails: logged, the page stays as it was, and the next
        // page is asked for a page later.
        program().tick([&] { overlay().carousel().tmrResultTimer(); });
        QVERIFY2(anyStartsWith(program().log(), lost), qPrintable(program().log().constLast()));
        QCOMPARE(heading(), "Dianteira Turbo");
        QVERIFY(overlay().carousel().pageTimer().isActive());
        QCOMPARE(overlay().carousel().pageTimer().interval(), 5000);
        QVERIFY(program().shown("pnlClass"));
        // So does every idle tick while the server is down.
        const qsizetype logged = program().log().size();
        program().tick([&] { overlay().carousel().tmrIntervaloTimer(); });
        QCOMPARE(program().log().size(), logged + 1);

        // Back on the same port: the pages come back by themselves, without a
        // new discovery or idle tick.
        QVERIFY2(server->startAgain(), qPrintable(server->errorString()));
        overlay().carousel().limpadadosClass();
        QTRY_VERIFY_WITH_TIMEOUT(!heading().isEmpty(), kComeBackMs);
        QVERIFY(!program().text("lblClassPil01").isEmpty());
        const qsizetype settled = program().log().size();
        program().tick([&] { overlay().carousel().tmrResultTimer(); });
        QCOMPARE(program().log().size(), settled);
        playRaceUpTo(air, "times and the winner");
    }

    // Pages asked for every 100 ms (the real timer asks every 5 s) while the
    // server hangs: the window turns on, the page stays, and once the server
    // answers the pages come back by themselves.
    void hangDuringTheCarousel()
    {
        air.start(temposTvProgram(), kFiles);
        if (QTest::currentTestFailed())
            return;
        program().tick([&] { overlay().carousel().tmrIntervaloTimer(); });
        QTRY_COMPARE(heading(), "Dianteira Turbo");

        HoldMonitor monitor;
        QVERIFY2(server->pause(), qPrintable(server->errorString()));
        int asked = 0;
        QTimer asker;
        asker.setInterval(100);
        connect(&asker, &QTimer::timeout, [&] {
            ++asked;
            program().tick([&] { overlay().carousel().tmrResultTimer(); });
        });
        asker.start();
        QTest::qWait(kHangMs);
        asker.stop();
        checkHolds(monitor);
        QVERIFY2(asked > kHangMs / 100 / 2, qPrintable(QString::number(asked)));
        QVERIFY(program().logHas("qryListaPilotos: database not answering (no answer within 800 ms)"));
        QCOMPARE(heading(), "Dianteira Turbo");
        QVERIFY(program().shown("pnlClass"));

        overlay().carousel().limpadadosClass(); // a page from here on came from the database
        QVERIFY(server->resume());
        QTRY_VERIFY_WITH_TIMEOUT(!heading().isEmpty(), kComeBackMs);
        QVERIFY(!program().text("lblClassPil01").isEmpty());
        QVERIFY(!program().text("lblClassTempo01").isEmpty());
        checkHolds(monitor);
        playRaceUpTo(air, "times and the winner");
    }

    // tempos-tv: the next pairing, its "Alinhar" and its run while the server
    // hangs. Every record is handled meanwhile; the lanes come without photos,
    // and the photos come back with the codes the console sends next.
    void hangDuringAPairing()
    {
        air.start(temposTvProgram(), kFiles);
        if (QTest::currentTestFailed())
            return;
        playRaceUpTo(air, "pairing");
        checkPhoto("fotoPilotoA", 101);

        HoldMonitor monitor;
        QElapsedTimer hung;
        QVERIFY2(server->pause(), qPrintable(server->errorString()));
        hung.start();
        // The first call after the server hung is given up at its deadline;
        // what arrives meanwhile joins its block.
        play(QStringLiteral("send cod_pilotoA:117@\nwait 1200\n"));
        QVERIFY(program().logHas("qryDadosPilotoA: database not answering (no answer within 800 ms)"));
        play(kNextPairing);
        QCOMPARE(program().text("lblPilotoA"), QStringLiteral("VINÍCIUS MOREIRA (Vini)"));
        QCOMPARE(program().text("lblVeiculoB"), "#88 | Chevrolet Kadett GSi");
        QVERIFY(program().picture("fotoPilotoA").isEmpty());
        QVERIFY(program().picture("fotoPilotoB").isEmpty());
        // The console goes on naming the pairing and timing the run.
        while (hung.elapsed() < kHangMs) {
            play(kCodesAndAlign + QStringLiteral("send RA:0.087@\nsend PA:1.182@\n"));
            QCOMPARE(program().text("lblReaA"), "0.087");
            QCOMPARE(program().text("lbl60A"), "1.182");
        }
        checkHolds(monitor);

        QVERIFY(resumeAndPlayUntil(kCodesAndAlign, [&] {
            return !program().picture("fotoPilotoA").isEmpty() && !program().picture("fotoPilotoB").isEmpty();
        }));
        checkPhoto("fotoPilotoA", 117);
        checkPhoto("fotoPilotoB", 120);
        checkHolds(monitor);
    }

    // tela-lista: an "Alinhar" while the server hangs fails without holding
    // the window; every later one tries again, and once the server answers
    // the cards come with their photos.
    void hangDuringAnAlinhar()
    {
        air.start(telaListaProgram(), kFiles);
        if (QTest::currentTestFailed())
            return;
        HoldMonitor monitor;
        QElapsedTimer hung;
        QVERIFY2(server->pause(), qPrintable(server->errorString()));
        hung.start();
        while (hung.elapsed() < kHangMs) {
            play(kCodesAndAlign);
            QCOMPARE(faceoff().cardsShown(), FaceoffWindow::CardsShown::No);
            QVERIFY(!program().shown("pnlPilotoA"));
        }
        checkHolds(monitor);
        QVERIFY(program().logHas("qryDadosPilotoA: database not answering"));

        QVERIFY(resumeAndPlayUntil(kCodesAndAlign, [&] { return program().shown("pnlPilotoA"); }));
        QCOMPARE(faceoff().cardsShown(), FaceoffWindow::CardsShown::Yes);
        QCOMPARE(program().text("lblNomeA"), QStringLiteral("VINÍCIUS MOREIRA (Vini)"));
        checkPhoto("fotoPilotoA", 117);
        checkPhoto("fotoPilotoB", 120);
    }

    // The server hangs before the program starts: discovery finds the console
    // but not its database. The reconnect tick keeps trying without holding
    // the window, and once the server answers the program comes on air.
    void hangBeforeDiscovery()
    {
        air.prepare(kFiles);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(server->pause(), qPrintable(server->errorString()));
        air.launch(temposTvProgram()); // its first discovery is given up at the deadline
        QVERIFY(program().logHas("Zconet: database not answering (no answer within 800 ms)"));
        HoldMonitor monitor(200); // each discovery holds the window for its own wait, 50 ms here
        const int pings = air.console->pings();
        QTest::qWait(kHangMs);
        checkHolds(monitor);
        QVERIFY2(air.console->pings() > pings + 10, qPrintable(QString::number(air.console->pings())));

        QVERIFY(server->resume());
        QTRY_COMPARE_WITH_TIMEOUT(air.console->clientCount(), 1, kComeBackMs);
        QTRY_COMPARE(air.console->received(0), QByteArray("TVTempos:Conectado"));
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
        QVERIFY(program().logHas("Access denied for user 'zev'"));
        QTRY_VERIFY(air.console->pings() >= 3);
        QCOMPARE(program().log().filter("Access denied").size(), air.console->pings());
        QVERIFY(overlay().link.TimerErro.isActive());
        QCOMPARE(air.console->connectionCount(), 0);

        QVERIFY2(setServerPassword(programsPassword), "alter user");
        QTRY_COMPARE(air.console->clientCount(), 1);
        QTRY_COMPARE(air.console->received(0), QByteArray("TVTempos:Conectado"));
        playRaceUpTo(air, "times and the winner");
    }
};

ZEV_TEST_MAIN(TestFaultsDatabase)
#include "test_faults_database.moc"
