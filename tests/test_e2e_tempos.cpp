// tempos-tv end to end: the program started as on air against the sample
// event in the real database, the console playing a race script over
// loopback, and the screen checked after each stretch of the race.
#include "consoleplayer.h"
#include "programrig.h"
#include "testmain.h"

#include <QLocale>

using namespace zev;

namespace {

const QString kFiles = QStringLiteral("e2et_");

// What the screen must show after a stretch of the race.
struct Stretch
{
    const char *name;
    const char *script;
    QList<std::pair<const char *, QString>> texts;
    QList<const char *> shown;
    QList<const char *> hidden;
};

// Run 1 of the sample race day, Dianteira Turbo heat 2, then the pairing of run 2.
const QList<Stretch> &raceDay()
{
    static const QList<Stretch> stretches{
        {"pairing",
         "send mostraTempo:@Nova:@\n"
         "send cod_pilotoA:101@num_pilotoA:7@pilA:ZECA@apelidoA:@carA:VW Gol GTI@catA:Dianteira Turbo@BatA:2@\n"
         "wait 30\n"
         "send cod_pilotoB:102@num_pilotoB:12@pilB:ANA PAULA FERREIRA@apelidoB:Paulinha@carB:Fiat Uno Turbo@"
         "catB:Dianteira Turbo@BatB:2@\n"
         "wait 30\n"
         "send Alinhar:@\n",
         {{"lblPilotoA", "ZECA"}, {"lblVeiculoA", "#7 | VW Gol GTI"}, {"lblCategA", "Dianteira Turbo | B: 2"},
          {"lblPilotoB", "ANA FERREIRA (Paulinha)"}, {"lblVeiculoB", "#12 | Fiat Uno Turbo"},
          {"lblCategB", "Dianteira Turbo | B: 2"}},
         {"pnlTempos"},
         {"pnlClass", "pnlEscondeA", "lblReaA", "lbl60B", "imgPreA", "imgStartB", "imgGanhouA"}},
        {"start tree",
         "send APS-HIGH:@\nwait 20\nsend BPS-HIGH:@\nwait 20\nsend e_AA-HIGH:@\nwait 20\nsend e_BA-HIGH:@\n",
         {},
         {"imgPreA", "imgPreB", "imgStageA", "imgStageB"},
         {"imgStartA", "imgStartB"}},
        {"green and reactions",
         "send Largada:@\nwait 20\nsend sA_Verde:@sB_Verde:@\nwait 20\n"
         "send RA:0.087@APS-LOW:@e_AA-LOW:@\nsend RB:0.134@BPS-LOW:@e_BA-LOW:@\n",
         {{"lblReaA", "0.087"}, {"lblReaB", "0.134"}},
         {"imgStartA", "imgStartB", "lblReaA", "lblERT", "imgERT", "lblReaB", "lblDRT", "imgDRT"},
         {"imgPreA", "imgPreB", "imgStageA", "imgStageB"}},
        {"times and the winner",
         "send PA:1.182@\nwait 20\nsend PB:1.241@\nwait 20\nsend CA:3.652@CB:3.790@\nwait 20\n"
         "send TPA:6.412@VA:192.4@\nsend TPB:6.618@VB:187.9@\nwait 20\nsend FA:6.499@FB:6.752@\nsend GanhaA:@\n",
         {{"lbl60A", "1.182"}, {"lbl60B", "1.241"}, {"lbl100A", "3.652"}, {"lbl100B", "3.790"},
          {"lblTPistaA", "6.412"}, {"lblTPistaB", "6.618"}, {"lblVelA", "192.4"}, {"lblVelB", "187.9"},
          {"lblTTotalA", "6.499"}, {"lblTTotalB", "6.752"}},
         {"lbl60A", "lblE60Pes", "imgE60pes", "lblTPistaB", "lblDPista", "imgDPista", "lblTTotalA", "lblEFim", "imgEFim",
          "imgGanhouA"},
         {"imgGanhouB", "pnlEscondeA", "pnlEscondeB"}},
        {"lamps off",
         "send DesligouLampadas:@\n",
         {{"lblPilotoA", "ZECA"}, {"lblTTotalA", "6.499"}},
         {"lblTTotalA"},
         {"imgStartA", "imgStartB", "imgGanhouA"}},
        {"next pairing, lane B leaves early",
         "send Nova:@\n"
         "send cod_pilotoA:117@num_pilotoA:9@pilA:VINÍCIUS MOREIRA@apelidoA:Vini@carA:Chevrolet Camaro SS@catA:Pro Mod@"
         "BatA:1@\n"
         "send cod_pilotoB:120@num_pilotoB:88@pilB:SÉRGIO LUIZ BARBOSA@apelidoB:Serjão@carB:Chevrolet Kadett GSi@"
         "catB:Pro Mod@BatB:1@\n"
         "wait 30\nsend Alinhar:@\nwait 30\nsend e_BB-HIGH:@statusB:Queimou@\nsend DesclassB:@\n",
         {{"lblPilotoA", "VINÍCIUS MOREIRA (Vini)"}, {"lblVeiculoA", "#9 | Chevrolet Camaro SS"},
          {"lblPilotoB", "SÉRGIO BARBOSA (Serjão)"}, {"lblCategB", "Pro Mod | B: 1"}, {"lblTTotalA", ""}},
         {"imgQueB", "imgDesclaB"},
         {"lblTTotalA", "lbl60B", "imgGanhouA", "imgQueA"}},
    };
    return stretches;
}

bool isKey(QRgb pixel) { return pixel == kKeyColour; }

bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

int count(const QImage &image, QRect box, bool (*test)(QRgb))
{
    int hits = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            hits += test(image.pixel(x, y));
    return hits;
}

bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
bool isGreen(QRgb p) { return qGreen(p) > 120 && qGreen(p) > qRed(p) + 50 && qGreen(p) > qBlue(p) + 50; }
bool isDark(QRgb p) { return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; }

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

    void checkScreen(const Stretch &stretch)
    {
        for (const auto &[label, text] : stretch.texts)
            QCOMPARE(program->text(label), text);
        for (const char *name : stretch.shown)
            QVERIFY2(program->shown(name), name);
        for (const char *name : stretch.hidden)
            QVERIFY2(!program->shown(name), name);
    }

    // Every stretch is played after the ones before it, as on the day.
    void playUpTo(const char *last)
    {
        for (const Stretch &stretch : raceDay()) {
            play(stretch.script);
            checkScreen(stretch);
            if (QTest::currentTestFailed() || qstrcmp(stretch.name, last) == 0)
                return;
        }
    }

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
        QVERIFY(QFile::exists(photoFolder() + "/" + kFiles + "piloto_101.bmp"));

        // Shrunk into its box, the photo's middle is on air where the box's middle is.
        const QImage screen = program->grab();
        const QRect box = program->ctl("fotoPilotoA")->geometry();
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
        QVERIFY(count(screen, program->ctl("lblPilotoA")->geometry(), isWhite) > 40);
        QVERIFY(count(screen, program->ctl("lblTTotalB")->geometry(), isWhite) > 20);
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
        overlay.tmrIntervaloTimer(); // the idle tick, a minute after the last record
        QTRY_COMPARE(program->text("lblClassCat"), "Dianteira Turbo");
        QVERIFY(program->shown("pnlClass"));
        QVERIFY(!program->shown("pnlTempos"));
        QCOMPARE(program->text("lblClassTempo01"), formatBestTime(6.21));
        QVERIFY(QStringList({"7", "12"}).contains(program->text("lblClassNum01"))); // a tie: either comes first
        QVERIFY(!program->text("lblClassNum04").isEmpty());
        program->grab().save(QDir::tempPath() + "/e2e-tempos-class.png");

        play("send Nova:@\n");
        QTRY_VERIFY(program->shown("pnlTempos"));
        QVERIFY(!program->shown("pnlClass"));
        QVERIFY(!overlay.tmrResult.isActive());
    }
};

ZEV_TEST_MAIN(TestE2eTempos)
#include "test_e2e_tempos.moc"
