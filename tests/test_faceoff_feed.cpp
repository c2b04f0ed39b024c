// The face-off screen's record loop: code records re-open the lane queries,
// an "Alinhar" starts a showing only while the flag allows it, and records
// without ":" repeat the record before them.
#include "test_faceoff_rig.h"
#include "testmain.h"
#include "text.h"

using namespace faceoff;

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
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("block");
        QTest::addColumn<int>("expectedOpensA");
        QTest::addColumn<int>("expectedOpensB");
        QTest::addColumn<int>("expectedCodeA");
        QTest::addColumn<int>("expectedCodeB");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("flagAfter");
        QTest::addColumn<QString>("failure");

        QTest::addRow("code record") << "N" << "cod_pilotoA:1" << 1 << 0 << 1 << 0 << false << "N" << "";
        QTest::addRow("trailing @ repeats a code record")
            << "N" << "cod_pilotoA:1@cod_pilotoB:2@" << 1 << 2 << 1 << 2 << false << "N" << "";
        QTest::addRow("record without ':' first in a block") << "N" << "hello@cod_pilotoA:1" << 1 << 0 << 1 << 0 << false << "N" << "";
        QTest::addRow("'Alinhar' without ':' repeats the record before")
            << "N" << "cod_pilotoB:2@Alinhar" << 0 << 2 << 0 << 2 << false << "N" << "";
        QTest::addRow("extra ':' dropped") << "N" << "cod_pilotoA:1:9@" << 2 << 0 << 1 << 0 << false << "N" << "";
        QTest::addRow("accepted 'Alinhar', its repeat ignored")
            << "N" << "cod_pilotoA:1@cod_pilotoB:2@Alinhar:go@" << 2 << 2 << 1 << 2 << true << "S" << "";
        QTest::addRow("'Alinhar' during a showing, codes still change")
            << "S" << "cod_pilotoA:2@cod_pilotoB:1@Alinhar:" << 1 << 1 << 2 << 1 << false << "S" << "";
        QTest::addRow("'Alinhar' before the first reconnect tick")
            << "" << "cod_pilotoA:1@Alinhar:" << 1 << 0 << 1 << 0 << false << "" << "";
        QTest::addRow("other keys and other letter case do nothing")
            << "N" << "num_pilotoA:7@pilA:Ana@alinhar:x@ALINHAR:x" << 0 << 0 << 0 << 0 << false << "N" << "";
        QTest::addRow("code that is no number ends the block")
            << "N" << "cod_pilotoB:2@cod_pilotoB:2x@Alinhar:" << 0 << 1 << 0 << 2 << false << "N"
            << "'2x' is not a valid integer value";
    }
    void recordLoop()
    {
        QFETCH(QString, flag);
        QFETCH(QString, block);
        QFETCH(bool, shown);
        QFETCH(QString, failure);
        rig.window->cardsShown = flag;
        rig.feed(block);
        QTEST(opensA, "expectedOpensA");
        QTEST(opensB, "expectedOpensB");
        QTEST(rig.window->codeA, "expectedCodeA");
        QTEST(rig.window->codeB, "expectedCodeB");
        QTEST(rig.window->cardsShown, "flagAfter");
        QCOMPARE(panelsShown(), shown);
        QCOMPARE(rig.window->tmrEsconde.isActive(), shown);
        if (failure.isEmpty()) {
            QCOMPARE(rig.log().last().endsWith("Ping"), true); // nothing went wrong since discovery
            // The whole block once per record and once more at the end.
            QCOMPARE(rig.window->views.Memo1->lines().count(block), zev::splitBy(block, '@').size() + 1);
        } else {
            QCOMPARE(rig.log().last(), failure);
            QVERIFY(!rig.window->qryDadosPilotoB.isOpen());
        }
    }

    // Codes that arrive during a showing are first shown at the next accepted "Alinhar".
    void codesChangingDuringAShowing()
    {
        rig.window->cardsShown = "N";
        rig.feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:@");
        QCOMPARE(name("lblNomeA"), "Ana Souza (Aninha)");
        QCOMPARE(name("lblNomeB"), "Bruno Lima");

        rig.feed("cod_pilotoA:2@cod_pilotoB:1@Alinhar:@");
        QCOMPARE(name("lblNomeA"), "Ana Souza (Aninha)");
        rig.window->tmrEscondeTimer();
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
        QCOMPARE(rig.window->cardsShown, "");
        rig.window->link.TimerErroTimer();
        QCOMPARE(rig.window->cardsShown, "N");
        QTRY_COMPARE(rig.console->received(0), QByteArray("TVPilotos:Conectado"));

        rig.console->send("cod_pilotoA:1@cod_pilotoB:2@Alinhar:@");
        QTRY_VERIFY(panelsShown());
        QCOMPARE(name("lblNomeB"), "Bruno Lima");
        QCOMPARE(rig.window->cardsShown, "S");

        rig.window->link.TimerErroTimer();
        QCOMPARE(rig.window->cardsShown, "N");

        rig.console->halfClose();
        QTRY_VERIFY(rig.window->link.TimerErro.isActive());
        QCOMPARE(rig.console->received(0), QByteArray("TVPilotos:Conectado"));
    }
};

ZEV_TEST_MAIN(TestFaceoffFeed)
#include "test_faceoff_feed.moc"
