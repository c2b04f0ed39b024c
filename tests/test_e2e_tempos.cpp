// tempos-tv end to end: the program started as on air against the sample
// event in the real database, the console playing a race script over
// loopback, and the screen checked after each stretch of the race.
#include "tests/support/onscreen.h"
#include "tests/support/samplerace.h"
#include "tests/testmain.h"

using namespace zev;
using namespace zev::overlay;
using namespace zev::shell;
using namespace onscreen;

namespace {

const QString kFiles = QStringLiteral("e2et_");

} // namespace

class TestE2eTempos : public QObject
{
    Q_OBJECT

    OnAir air;
    TestDatabase *db = nullptr;
    ProgramRig *program = nullptr;

    void play(const char *script)
    {
        QVERIFY2(air.play(QString::fromUtf8(script)), qPrintable(air.player->errors()));
    }

    void playUpTo(const char *last) { playRaceUpTo(air, last); }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        air.start(temposTvProgram(), kFiles);
        db = air.db.get();
        program = air.program.get();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(air.console->received(0), QByteArray("TVTempos:Conectado"));
    }
    void cleanup() { air.stop(); }

    void startsBlankAndConnected()
    {
        QCOMPARE(program->log().filter("SEM SERVIDOR"), QStringList());
        QVERIFY(program->feedLog().contains("TimerErro"));
        for (const char *label : {"lblPilotoA", "lblPilotoB", "lblCategA"})
            QCOMPARE(program->text(label), "");
        QCOMPARE(program->text("lblVeiculoB"), "# | "); // composed from a lane that has no number nor car yet
        QVERIFY(program->ctl<Picture>("fotoPilotoA")->isEmpty());
        QVERIFY(program->shown("pnlTempos"));
        QVERIFY(!program->window->link.TimerErro.isActive());
    }

    void race_data()
    {
        QTest::addColumn<int>("stretch");
        for (int i = 0; i < raceDay().size(); ++i)
            QTest::addRow("%s", raceDay()[i].name) << i;
    }
    void race()
    {
        QFETCH(int, stretch);
        playUpTo(raceDay()[stretch].name);
    }

    void photosFromTheDatabase()
    {
        playUpTo("pairing");
        if (QTest::currentTestFailed())
            return;
        const QImage photoA = pictureInDatabase(*db, "VEICULO", 101, "FOTO_PILOTO", "NOME_ARQ_FOTO");
        const QImage photoB = pictureInDatabase(*db, "VEICULO", 102, "FOTO_PILOTO", "NOME_ARQ_FOTO");
        QVERIFY(!photoA.isNull() && !photoB.isNull());
        QCOMPARE(program->picture("fotoPilotoA"), photoA.size());
        QCOMPARE(program->picture("fotoPilotoB"), photoB.size());
        QVERIFY(QFile::exists(program->photoFolder() + "/" + kFiles + "piloto_101.bmp"));

        // Shrunk into its box, the photo's middle is on air where the box's middle is.
        const QImage screen = program->grab();
        const QRect box(424, 7, 89, 96); // lane A's photo, beside its name bar
        const QRgb middle = photoA.pixel(photoA.width() / 2, photoA.height() / 2);
        QVERIFY(near(screen.pixel(box.center()), middle, 40));
        QVERIFY(count(screen, box, isKey) < box.width() * box.height() / 4);
    }

    // The mixer's view at the end of run 1: names on the bars, the winner's
    // flag over lane A's green, lane B's green, and key colour around.
    void screenAfterTheRun()
    {
        playUpTo("times and the winner");
        if (QTest::currentTestFailed())
            return;
        const QImage screen = program->grab();
        const QRect lampsA(538, 14, 42, 40), lampsB(740, 14, 42, 40);
        QVERIFY(count(screen, lampsB, isGreen) > lampsB.width() * lampsB.height() / 3);
        QVERIFY(count(screen, lampsA, isGreen) < lampsA.width() * lampsA.height() / 10);
        QVERIFY(count(screen, lampsA, isDark) > 100);
        QVERIFY(count(screen, lampsA, isWhite) > 100);
        QVERIFY(count(screen, QRect(11, 11, 380, 25), isWhite) > 40);   // lane A's name
        QVERIFY(count(screen, QRect(1189, 181, 60, 20), isWhite) > 20); // lane B's total time
        QVERIFY(isKey(screen.pixel(660, 300)));
        QVERIFY(isKey(screen.pixel(700, 545)));
        screen.save(QDir::tempPath() + "/e2e-tempos-run.png");
    }

    // A silent feed brings the classification of the sample event; the next
    // record brings the run back.
    void classificationBetweenRuns()
    {
        playUpTo("lamps off");
        if (QTest::currentTestFailed())
            return;
        auto &overlay = static_cast<OverlayWindow &>(*program->window);
        overlay.carousel().tmrIntervaloTimer(); // the idle tick, a minute after the last record
        QTRY_COMPARE(program->text("lblClassCat"), "Dianteira Turbo");
        QVERIFY(program->shown("pnlClass"));
        QVERIFY(!program->shown("pnlTempos"));
        QCOMPARE(program->text("lblClassTempo01"), localised("6.210"));
        QVERIFY(QStringList({"7", "12"}).contains(program->text("lblClassNum01"))); // a tie: either comes first
        QVERIFY(!program->text("lblClassNum04").isEmpty());
        program->grab().save(QDir::tempPath() + "/e2e-tempos-class.png");

        play("send Nova:@\n");
        QTRY_VERIFY(program->shown("pnlTempos"));
        QVERIFY(!program->shown("pnlClass"));
        QVERIFY(!overlay.carousel().pageTimer().isActive());
    }
};

ZEV_TEST_MAIN(TestE2eTempos)
#include "test_e2e_tempos.moc"
