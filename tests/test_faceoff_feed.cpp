// The face-off screen's record loop: code records re-open the lane queries,
// an "Alinhar" starts a showing only while the flag allows it, and records
// without ":" repeat the record before them.
#include "tests/test_faceoff_rig.h"
#include "tests/testmain.h"
#include "core/text/text.h"

#include <QSignalSpy>

using namespace faceoffrig;
using CardsShown = FaceoffWindow::CardsShown;

class TestFaceoffFeed : public QObject
{
    Q_OBJECT

    Rig rig;
    int opensA = 0;
    int opensB = 0;

    bool panelsShown() const
    {
        return rig.ctl("pnlPilotoA")->isVisible() && rig.ctl("pnlPilotoB")->isVisible()
            && rig.ctl("pnlVersus")->isVisible() && rig.ctl("pnlLogoEvento")->isVisible();
    }

    QString name(const char *label) const { return rig.ctl<Label>(label)->text(); }

    // Brings the screen to a state as the console does: the reconnect tick
    // allows a showing, an "Alinhar" starts one (of codes 0, whose cards are blank).
    void reach(CardsShown state)
    {
        if (state == CardsShown::Unset)
            return;
        rig.window->allowShowing();
        if (state == CardsShown::Yes)
            rig.feed("Alinhar:");
        QCOMPARE(rig.window->cardsShown(), state);
        opensA = opensB = 0;
    }

private Q_SLOTS:
    void init()
    {
        rig.start();
        if (!rig.window)
            return;
        rig.window->show();
        // Each opening on a vehicle that exists lands on its row once.
        opensA = opensB = 0;
        rig.window->qryDadosPilotoA.afterScroll = [this] { ++opensA; };
        rig.window->qryDadosPilotoB.afterScroll = [this] { ++opensB; };
    }
    void cleanup() { rig.stop(); }

    void recordLoop_data()
    {
        QTest::addColumn<CardsShown>("before");
        QTest::addColumn<QString>("block");
        QTest::addColumn<int>("expectedOpensA");
        QTest::addColumn<int>("expectedOpensB");
        QTest::addColumn<int>("expectedCodeA");
        QTest::addColumn<int>("expectedCodeB");
        QTest::addColumn<bool>("revealed"); // by this block
        QTest::addColumn<CardsShown>("after");
        QTest::addColumn<QString>("failure");
        const CardsShown unset = CardsShown::Unset, no = CardsShown::No, yes = CardsShown::Yes;

        QTest::addRow("code record") << no << "cod_pilotoA:1" << 1 << 0 << 1 << 0 << false << no << "";
        QTest::addRow("trailing @ repeats a code record")
            << no << "cod_pilotoA:1@cod_pilotoB:2@" << 1 << 2 << 1 << 2 << false << no << "";
        QTest::addRow("record without ':' first in a block") << no << "hello@cod_pilotoA:1" << 1 << 0 << 1 << 0 << false << no << "";
        QTest::addRow("'Alinhar' without ':' repeats the record before")
            << no << "cod_pilotoB:2@Alinhar" << 0 << 2 << 0 << 2 << false << no << "";
        QTest::addRow("extra ':' dropped") << no << "cod_pilotoA:1:9@" << 2 << 0 << 1 << 0 << false << no << "";
        QTest::addRow("accepted 'Alinhar', its repeat ignored")
            << no << "cod_pilotoA:1@cod_pilotoB:2@Alinhar:go@" << 2 << 2 << 1 << 2 << true << yes << "";
        QTest::addRow("'Alinhar' during a showing, codes still change")
            << yes << "cod_pilotoA:2@cod_pilotoB:1@Alinhar:" << 1 << 1 << 2 << 1 << false << yes << "";
        QTest::addRow("'Alinhar' before the first reconnect tick")
            << unset << "cod_pilotoA:1@Alinhar:" << 1 << 0 << 1 << 0 << false << unset << "";
        QTest::addRow("other keys and other letter case do nothing")
            << no << "num_pilotoA:7@pilA:Ana@alinhar:x@ALINHAR:x" << 0 << 0 << 0 << 0 << false << no << "";
        QTest::addRow("code that is no number ends the block")
            << no << "cod_pilotoB:2@cod_pilotoB:2x@Alinhar:" << 0 << 1 << 0 << 2 << false << no
            << "'2x' is not a valid integer value";
    }
    void recordLoop()
    {
        QFETCH(CardsShown, before);
        QFETCH(QString, block);
        QFETCH(bool, revealed);
        QFETCH(QString, failure);
        reach(before);
        const QSignalSpy reveals(&rig.window->reveal(), &RollReveal::finished);
        rig.feed(block);
        QTEST(opensA, "expectedOpensA");
        QTEST(opensB, "expectedOpensB");
        QTEST(rig.window->cards().code(Card::A), "expectedCodeA");
        QTEST(rig.window->cards().code(Card::B), "expectedCodeB");
        QTEST(rig.window->cardsShown(), "after");
        QCOMPARE(reveals.count() > 0, revealed);
        // Cards filled by this block, or left blank by the showing under way.
        QCOMPARE(name("lblNomeB"), revealed ? "Bruno Lima" : "");
        const bool onAir = revealed || before == CardsShown::Yes;
        QCOMPARE(panelsShown(), onAir);
        QCOMPARE(rig.window->hideTimer().timer().isActive(), onAir);
        if (failure.isEmpty()) {
            QCOMPARE(rig.log().last().endsWith("Ping"), true); // nothing went wrong since discovery
            // The whole block once per record and once more at the end.
            QCOMPARE(rig.window->views.Memo1->lines().count(block), zev::text::splitBy(block, '@').size() + 1);
        } else {
            QCOMPARE(rig.log().last(), failure);
            QVERIFY(!rig.window->qryDadosPilotoB.isOpen());
        }
    }

    // Codes that arrive during a showing are first shown at the next accepted "Alinhar".
    void codesChangingDuringAShowing()
    {
        rig.window->allowShowing();
        rig.feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:@");
        QCOMPARE(name("lblNomeA"), "Ana Souza (Aninha)");
        QCOMPARE(name("lblNomeB"), "Bruno Lima");

        rig.feed("cod_pilotoA:2@cod_pilotoB:1@Alinhar:@");
        QCOMPARE(name("lblNomeA"), "Ana Souza (Aninha)");
        rig.window->hideTimer().tmrEscondeTimer();
        QVERIFY(!panelsShown());
        rig.feed("Alinhar:");
        QCOMPARE(name("lblNomeA"), "Bruno Lima");
        QCOMPARE(name("lblNomeB"), "Ana Souza (Aninha)");
        QCOMPARE(name("lblVeiculoB"), "Opala SS 76 | Equipe Trovão");
        QCOMPARE(name("Label2"), "Nº 1");
        QVERIFY(panelsShown());
    }

    // The whole way on loopback: the reconnect tick opens the feed and allows
    // a showing, the console's records fill and reveal the cards, a tick
    // during the showing allows the next one, and a console that closes the
    // feed gets no farewell but a reconnect.
    void throughTheConsole()
    {
        QCOMPARE(rig.window->cardsShown(), FaceoffWindow::CardsShown::Unset);
        rig.window->link.TimerErroTimer();
        QCOMPARE(rig.window->cardsShown(), FaceoffWindow::CardsShown::No);
        QTRY_COMPARE(rig.console->received(0), QByteArray("TVPilotos:Conectado"));

        rig.console->send("cod_pilotoA:1@cod_pilotoB:2@Alinhar:@");
        QTRY_VERIFY(panelsShown());
        QCOMPARE(name("lblNomeB"), "Bruno Lima");
        QCOMPARE(rig.window->cardsShown(), FaceoffWindow::CardsShown::Yes);

        rig.window->link.TimerErroTimer();
        QCOMPARE(rig.window->cardsShown(), FaceoffWindow::CardsShown::No);

        rig.console->halfClose();
        QTRY_VERIFY(rig.window->link.TimerErro.isActive());
        QCOMPARE(rig.console->received(0), QByteArray("TVPilotos:Conectado"));
    }
};

ZEV_TEST_MAIN(TestFaceoffFeed)
#include "test_faceoff_feed.moc"
