// The console misbehaves, tempos-tv stays on air: a console PC switched off in
// the middle of a block and back, a connection reset or closed, two consoles
// answering discovery. Every case ends with the next run shown right.
#include "tests/support/samplerace.h"
#include "tests/testmain.h"

using namespace zev;
using namespace zev::overlay;

namespace {

const QString kFiles = QStringLiteral("fltc_");

// How the console leaves the connection.
enum class Exit { SwitchedOff, Reset, Closed, SendingSideClosed };

} // namespace

class TestFaultsConsole : public QObject
{
    Q_OBJECT

    OnAir air;

    OverlayWindow &overlay() const { return static_cast<OverlayWindow &>(*air.program->window); }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        air.start(temposTvProgram(), kFiles);
    }
    void cleanup() { air.stop(); }

    void consoleGoesInTheMiddleOfABlock_data()
    {
        QTest::addColumn<Exit>("exit");
        QTest::addColumn<QString>("logged");        // start of a line in mLog; empty: nothing
        QTest::addColumn<QByteArray>("firstFeedGot"); // what the first connection carried to the console
        const QByteArray greeting("TVTempos:Conectado");
        QTest::addRow("switched off and back") << Exit::SwitchedOff << "Asynchronous socket error 10061" << greeting;
        QTest::addRow("connection reset") << Exit::Reset << "Windows socket error: " << greeting;
        QTest::addRow("connection closed") << Exit::Closed << "" << greeting;
        QTest::addRow("sending side closed") << Exit::SendingSideClosed << "" << greeting + "PainelTV:Desconectou";
    }
    void consoleGoesInTheMiddleOfABlock()
    {
        QFETCH(Exit, exit);
        QFETCH(QString, logged);
        QFETCH(QByteArray, firstFeedGot);
        ThreadedConsole &console = *air.console;
        const int logLines = air.program->log().size();
        // The console goes while a record is half written.
        console.send("Nova:@cod_pilotoA:101@num_pilotoA:7@pilA:ZE");
        QTRY_COMPARE(overlay().lanes().lane(Lane::A).num, "7");
        const qsizetype ticks = air.program->feedLog().count("TimerErro");
        switch (exit) {
        case Exit::SwitchedOff:
            console.kill();
            break;
        case Exit::Reset:
            console.reset();
            break;
        case Exit::Closed:
            console.closeAll();
            break;
        case Exit::SendingSideClosed:
            console.halfClose();
            break;
        }
        QTRY_VERIFY(air.program->feedLog().count("TimerErro") > ticks); // the reconnect tick took over
        QCOMPARE(overlay().lanes().lane(Lane::A).pil, "ZE"); // the cut record was handled as it stood

        if (!logged.isEmpty())
            QTRY_VERIFY(air.program->logHas(logged));
        if (exit == Exit::SwitchedOff) {
            // Nothing answers while it is off: every tick logs it and tries again.
            QTRY_VERIFY(air.program->logHas("SEM SERVIDOR"));
            QVERIFY(console.startAgain());
            console.setAnswers({"127.0.0.1"});
            QTRY_COMPARE(console.clientCount(), 1);
            QTRY_COMPARE(console.received(0), QByteArray("TVTempos:Conectado"));
        } else {
            QTRY_COMPARE(console.clientCount(), 1);
            QCOMPARE(console.connectionCount(), 2);
            QTRY_COMPARE(console.received(1), QByteArray("TVTempos:Conectado"));
            QCOMPARE(console.received(0), firstFeedGot);
            if (logged.isEmpty()) // discovery lines only
                QCOMPARE(air.program->log().mid(logLines).filter(QRegularExpression("^(?!\\d\\d:\\d\\d:\\d\\d: Ping)")), QStringList());
        }
        QVERIFY(!overlay().link.TimerErro.isActive());
        playRaceUpTo(air, "times and the winner");
    }

    void twoConsolesAnswer_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<bool>("databaseReached");
        QTest::addRow("this console answers last") << QList<QByteArray>{"127.0.0.2", "127.0.0.1"} << true;
        QTest::addRow("the other console answers last") << QList<QByteArray>{"127.0.0.1", "127.0.0.2"} << false;
    }
    // A second console comes up on the network (its feed on another address
    // of this machine, its database nowhere) and the feed drops: the last
    // answer to discovery names the console the program goes to.
    void twoConsolesAnswer()
    {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(bool, databaseReached);
        ThreadedConsole other;
        QVERIFY(other.call([&](ConsoleServer &s) { return s.start(QHostAddress("127.0.0.2"), 0, air.console->feedPort()); }));
        air.console->setAnswers(answers);
        air.console->closeAll();

        if (databaseReached) {
            QTRY_COMPARE(air.console->connectionCount(), 2);
            QTRY_COMPARE(air.console->clientCount(), 1);
        } else {
            // The other console's database cannot be reached: logged, and the
            // link keeps trying; neither feed is opened meanwhile.
            QTRY_VERIFY(air.program->logHas("Can't connect"));
            QTRY_VERIFY(air.console->pings() >= 4);
            QVERIFY(overlay().link.TimerErro.isActive());
            QCOMPARE(air.console->clientCount(), 0);
            air.console->setAnswers({"127.0.0.1"}); // the other console is switched off
            QTRY_COMPARE(air.console->clientCount(), 1);
        }
        QCOMPARE(other.connectionCount(), 0);
        QCOMPARE(overlay().link.serverHost, "127.0.0.1");
        playRaceUpTo(air, "times and the winner");
    }
};

ZEV_TEST_MAIN(TestFaultsConsole)
#include "test_faults_console.moc"
