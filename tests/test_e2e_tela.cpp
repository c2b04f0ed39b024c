// tela-lista end to end: the program started as on air against the sample
// event in the real database, the console naming the pairings over loopback,
// and the competitor cards checked after each showing.
#include "tests/support/consoleplayer.h"
#include "tests/support/onscreen.h"
#include "tests/support/programrig.h"
#include "tests/testmain.h"

using namespace zev;
using namespace zev::faceoff;
using onscreen::isKey;

namespace {

const QString kFiles = QStringLiteral("e2el_");
// Passed to air.start together with the program; the tempos test uses its own prefix, "e2et_".
const char *const kPanels[] = {"pnlPilotoA", "pnlPilotoB", "pnlVersus", "pnlLogoEvento"};

// One pairing named by the console, and the cards it gives.
struct Pairing
{
    const char *name;
    int codeA, codeB;
    // Pairs a label's object name with the text it must show; labels missing from the list are not
    // checked, as with Label1 and Label2 in the third pairing.
    QList<std::pair<const char *, QString>> texts;
};

const QList<Pairing> &pairings()
{
    // Order matters: showings replays every pairing up to its own row, so a later pairing is
    // always checked after the earlier ones have been shown and hidden.
    static const QList<Pairing> list{
        {"Pro Mod, nicknames and long teams", 117, 120,
         {{"lblNomeA", "VINÍCIUS MOREIRA (Vini)"}, {"lblVeiculoA", "Chevrolet Camaro SS | Pro Mod Brasil"},
          {"Label1", "@vini.camaro"}, {"lblNomeB", "SÉRGIO BARBOSA (Serjão)"},
          {"lblVeiculoB", "Chevrolet Kadett GSi | Kadett Turbo Clube de São Paulo"}, {"Label2", "@serjao88"}}},
        {"one name, no nickname, no corner text", 101, 103,
         {{"lblNomeA", "ZECA"}, {"lblVeiculoA", "VW Gol GTI | Equipe Nitro"}, {"Label1", "@zeca.gol"},
          {"lblNomeB", "JOÃO SILVA (Joca)"}, {"lblVeiculoB", "Fiat Tempra Turbo | Oficina do Zé Racing"},
          {"Label2", ""}}},
        {"photos in upper-case files, a two-letter team", 108, 102,
         {{"lblNomeA", "PEDRO SOUZA (Pedrão)"}, {"lblVeiculoA", "VW Passat TS | Passat Power"},
          {"lblNomeB", "ANA FERREIRA (Paulinha)"}, {"lblVeiculoB", "Fiat Uno Turbo"}}},
    };
    return list;
}

QString pairingScript(const Pairing &pairing)
{
    // Each record ends with "@". For pairing 0 this sends "cod_pilotoA:117@", waits, sends
    // "cod_pilotoB:120@", waits, then sends "Alinhar:@" to start the showing.
    return QStringLiteral("send cod_pilotoA:%1@\nwait 20\nsend cod_pilotoB:%2@\nwait 20\nsend Alinhar:@\n")
        .arg(pairing.codeA)
        .arg(pairing.codeB);
}

} // namespace

class TestE2eTela : public QObject
{
    Q_OBJECT

    OnAir air;
    TestDatabase *db = nullptr;
    ProgramRig *program = nullptr;

    // Unchecked cast, valid only for the window of the program that init starts.
    FaceoffWindow &screen() const { return static_cast<FaceoffWindow &>(*program->window); }

    void play(const QString &script)
    {
        // QVERIFY2 returns only from play, so callers check QTest::currentTestFailed before going
        // on.
        QVERIFY2(air.play(script), qPrintable(air.player->errors()));
    }

    void checkPictures(int codeA, int codeB)
    {
        const struct
        {
            const char *picture, *table;
            int code;
            const char *blob, *name;
        } expected[] = {
            {"fotoPilotoA", "VEICULO", codeA, "FOTO_PILOTO", "NOME_ARQ_FOTO"},
            {"fotoPilotoB", "VEICULO", codeB, "FOTO_PILOTO", "NOME_ARQ_FOTO"},
            {"imgCarroA", "VEICULO", codeA, "FOTO_CARRO", "NOME_ARQ_FOTO_carro"},
            {"imgCarroB", "VEICULO", codeB, "FOTO_CARRO", "NOME_ARQ_FOTO_carro"},
            {"imgLogoEvento", "evento", sim::sampleEvent().openEvent, "IMG_LOGO_EVENTO", "ARQ_LOGO_EVENTO"},
        };
        for (const auto &e : expected) {
            // Decodes the picture stored in the given table row, from its blob column and
            // file-name column. The logo row is keyed by the sample event's openEvent instead of a
            // vehicle code.
            const QImage stored = pictureInDatabase(*db, e.table, e.code, e.blob, e.name);
            QVERIFY2(!stored.isNull(), e.picture);
            // Only the size on screen is compared with the stored picture, not the pixels.
            QCOMPARE(program->picture(e.picture), stored.size());
        }
    }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        air.start(telaListaProgram(), kFiles);
        db = air.db.get();
        program = air.program.get();
        // air.start may fail inside its own checks, and then the console and the window must not
        // be used.
        if (QTest::currentTestFailed())
            return;
        // The first record the console receives is the program's greeting on connecting.
        QCOMPARE(air.console->received(0), QByteArray("TVPilotos:Conectado"));
        QCOMPARE(screen().cardsShown(), FaceoffWindow::CardsShown::No);
    }
    void cleanup() { air.stop(); }

    void startsWithNothingOnAir()
    {
        for (const char *panel : kPanels)
            QVERIFY2(!program->shown(panel), panel);
        const QImage shot = program->grab();
        QCOMPARE(shot.size(), QSize(1784, 900));
        // Near the spots where screenOfAShowing finds the photo, car, emblem and logo drawn, so
        // before any showing they must be key colour.
        for (const QPoint at : {QPoint(300, 300), QPoint(900, 100), QPoint(1450, 300), QPoint(890, 700)})
            QVERIFY(isKey(shot.pixel(at)));
        QVERIFY(program->window->findChild<QWidget *>("frmRound02"));
    }

    void showings_data()
    {
        QTest::addColumn<int>("pairing");
        // One data row per pairing, named by Pairing::name and holding its index.
        for (int i = 0; i < pairings().size(); ++i)
            QTest::addRow("%s", pairings()[i].name) << i;
    }
    // Each pairing after the ones before it, each showing ended by the hide tick.
    void showings()
    {
        QFETCH(int, pairing);
        // Row i replays pairings 0 to i. For example, row 2 plays pairings 0, 1 and 2, and checks
        // each one in turn.
        for (int i = 0; i <= pairing; ++i) {
            const Pairing &p = pairings()[i];
            play(pairingScript(p));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(screen().cardsShown(), FaceoffWindow::CardsShown::Yes);
            for (const char *panel : kPanels)
                QVERIFY2(program->shown(panel), panel);
            for (const auto &[label, text] : p.texts)
                QCOMPARE(program->text(label), text);
            checkPictures(p.codeA, p.codeB);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(screen().hideTimer().timer().isActive());
            // Calling the tick directly ends the showing without waiting for the timer.
            screen().hideTimer().tmrEscondeTimer(); // six seconds later
            for (const char *panel : kPanels)
                QVERIFY2(!program->shown(panel), panel);
            QCOMPARE(screen().cardsShown(), FaceoffWindow::CardsShown::No);
        }
    }

    // Codes that come during a showing wait for the next "Alinhar"; an
    // "Alinhar" during a showing changes nothing.
    void alignDuringAShowing()
    {
        play(pairingScript(pairings()[0]));
        // Played while pairing 0 is on air: the labels keep pairing 0's text, but the stored code
        // for card A is already 101.
        play(pairingScript(pairings()[1]));
        QCOMPARE(program->text("lblNomeA"), QStringLiteral("VINÍCIUS MOREIRA (Vini)"));
        QCOMPARE(screen().cards().code(Card::A), 101);
        screen().hideTimer().tmrEscondeTimer();
        play("send Alinhar:@\n");
        // QTRY polls because the record arrives over loopback after play returns.
        QTRY_COMPARE(program->text("lblNomeA"), "ZECA");
        QCOMPARE(program->text("lblNomeB"), QStringLiteral("JOÃO SILVA (Joca)"));
    }

    // The mixer's view of a showing: both cards, the emblem and the logo drawn
    // over key colour, photos inside their cards.
    void screenOfAShowing()
    {
        play(pairingScript(pairings()[0]));
        const QImage shot = program->grab();
        // Saved to the temp folder so the screen can be looked at by eye.
        shot.save(QDir::tempPath() + "/e2e-tela-showing.png");
        const std::pair<const char *, QPoint> drawn[] = {
            {"lane A's photo", {326, 349}},
            {"lane B's car", {1451, 215}},
            {"versus emblem", {897, 736}},
            {"event logo", {893, 121}},
        };
        for (const auto &[what, at] : drawn)
            QVERIFY2(!isKey(shot.pixel(at)), what);
        QVERIFY(isKey(shot.pixel(10, 10)));
        // Corners of the 1784 by 900 screen stay key colour even during a showing.
        QVERIFY(isKey(shot.pixel(1780, 896)));
    }
};

ZEV_TEST_MAIN(TestE2eTela)
#include "test_e2e_tela.moc"
