// Scripts played to screens on loopback: blocks arrive as written, faults reach the screen as
// a real network shows them, and a recording of a played script replays the same blocks.

#include "tools/console/consoleserver.h"
#include "tools/console-sim/scriptplayer.h"
#include "tools/console-sim/scriptrecorder.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <QScopeGuard>

#include <arpa/inet.h>
#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zev::sim;
using Kind = Step::Kind;

namespace QTest {
template <>
char* toString(const Step& step)
{
    return qstrdup(qPrintable(formatStep(step)));
}
} // namespace QTest

namespace {

// A screen's feed connection that keeps each read as it came.
class Screen : public QObject
{
public:
    explicit Screen(quint16 port)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { reads << socket.readAll(); });
        connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) { errors << e; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    QByteArray all() const { return reads.join(); }

    QTcpSocket socket;
    QList<QByteArray> reads;
    QList<QAbstractSocket::SocketError> errors;
};

// Waits up to 5 s for the next event on a plain socket: a positive count for data, 0 for end
// of stream, -errno for an error.
long readEvent(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1)
        return -ETIMEDOUT;
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    return n >= 0 ? long(n) : -long(errno);
}

QList<Step> withoutWaits(QList<Step> steps)
{
    steps.removeIf([](const Step& s) { return s.kind == Kind::Wait; });
    return steps;
}

// True when a "PING" from a fresh socket is answered with the console's host.
bool answersPing(ConsoleServer& console)
{
    QUdpSocket screen;
    screen.bind(QHostAddress::LocalHost, 0);
    const int before = console.pings();
    screen.writeDatagram("PING", QHostAddress::LocalHost, console.discoveryPort());
    // The console answers before it counts, so the answer waits once the count moves.
    if (!QTest::qWaitFor([&] { return console.pings() > before; }))
        return false;
    return screen.hasPendingDatagrams() && screen.receiveDatagram().data() == "127.0.0.1";
}

} // namespace

class TestConsoleSimPlay : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConsoleServer> console;
    std::unique_ptr<ScriptPlayer> player;

    void load(const QString& script)
    {
        QVERIFY2(player->load(script), qPrintable(player->errors().join('\n')));
    }

    std::unique_ptr<Screen> connectScreen()
    {
        auto screen = std::make_unique<Screen>(console->feedPort());
        const int before = console->connectionCount();
        [&] { QTRY_COMPARE(console->connectionCount(), before + 1); }();
        return screen;
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void blocks_data();
    void blocks();
    void everyScreenGetsTheBlocks();
    void speedShortensPauses();
    void loops();
    void garbage();
    void endings_data();
    void endings();
    void discovery_data();
    void discovery();
    void recordReplaysTheSameBlocks_data();
    void recordReplaysTheSameBlocks();
};

void TestConsoleSimPlay::init()
{
    console = std::make_unique<ConsoleServer>();
    QVERIFY2(console->start(), qPrintable(console->errorString()));
    console->setAnswers({"127.0.0.1"});
    player = std::make_unique<ScriptPlayer>(*console);
    // Long enough that the two writes reach the screen as two reads, here where one thread
    // does both.
    player->setSplitGapMs(100);
}

void TestConsoleSimPlay::cleanup()
{
    player.reset();
    console.reset();
}

void TestConsoleSimPlay::blocks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<QByteArray>>("reads");

    using Reads = QList<QByteArray>;
    QTest::addRow("one block, one write") << "send cod_pilotoA:101@num_pilotoA:7@Alinhar:@"
                                          << Reads{"cod_pilotoA:101@num_pilotoA:7@Alinhar:@"};
    QTest::addRow("blocks apart") << "send RA:0.512@\nwait 100\nsend RB:0.498@"
                                  << Reads{"RA:0.512@", "RB:0.498@"};
    QTest::addRow("split in two writes") << "split PA:1.2|34@" << Reads{"PA:1.2", "34@"};
    QTest::addRow("code page") << "send pilA:JOÃO GONÇALVES@" << Reads{"pilA:JO\xC3O GON\xC7" "ALVES@"};
    QTest::addRow("comments send nothing") << "# pairing\nsend Nova:@\n# done" << Reads{"Nova:@"};
}

void TestConsoleSimPlay::blocks()
{
    QFETCH(QString, script);
    QFETCH(QList<QByteArray>, reads);

    load(script);
    const auto screen = connectScreen();
    QSignalSpy played(player.get(), &ScriptPlayer::stepPlayed);
    QSignalSpy finished(player.get(), &ScriptPlayer::finished);
    player->play();

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(played.count(), player->steps().size());
    QTRY_COMPARE(screen->all(), reads.join());
    QCOMPARE(screen->reads, reads);
}

void TestConsoleSimPlay::everyScreenGetsTheBlocks()
{
    load("send Alinhar:@\nwait 50\nsend GanhaA:@");
    const auto overlay = connectScreen();
    const auto faceoff = connectScreen();
    player->play();
    QTRY_COMPARE(overlay->all(), QByteArray("Alinhar:@GanhaA:@"));
    QTRY_COMPARE(faceoff->all(), QByteArray("Alinhar:@GanhaA:@"));
}

void TestConsoleSimPlay::speedShortensPauses()
{
    load("wait 600000\nsend FA:6.412@");
    const auto screen = connectScreen();
    player->setSpeed(100000);
    player->play();
    QTRY_COMPARE(screen->all(), QByteArray("FA:6.412@"));
}

void TestConsoleSimPlay::loops()
{
    load("send x@\nwait 20\nloop");
    const auto screen = connectScreen();
    QSignalSpy finished(player.get(), &ScriptPlayer::finished);
    player->play();
    QTRY_VERIFY(screen->all().startsWith("x@x@x@"));
    QVERIFY(player->isPlaying());
    QCOMPARE(finished.count(), 0);
}

void TestConsoleSimPlay::garbage()
{
    load("garbage 300\nsend Nova:@");
    const auto screen = connectScreen();
    player->play();
    QTRY_COMPARE(screen->all().size(), 300 + 6);
    QVERIFY(screen->all().endsWith("Nova:@"));
    QVERIFY(screen->all().left(300) != QByteArray(300, '\0'));
}

void TestConsoleSimPlay::endings_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<long>("screenSees");
    QTest::addColumn<bool>("farewellHeard");

    QTest::addRow("close: end of stream") << "close" << 0L << false;
    QTest::addRow("reset: connection reset") << "reset" << -long(ECONNRESET) << false;
    QTest::addRow("halfclose: end of stream, goodbye heard") << "halfclose" << 0L << true;
}

// Seen from a plain socket: Qt reports a reset as an end of stream.
void TestConsoleSimPlay::endings()
{
    QFETCH(QString, step);
    QFETCH(long, screenSees);
    QFETCH(bool, farewellHeard);

    load("send Nova:@\n" + step);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(console->feedPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    QTRY_COMPARE(console->clientCount(), 1);

    player->play(); // no pause in the script: every step is out when this returns
    // The console keeps a half-closed connection until the screen leaves.
    QCOMPARE(console->clientCount(), farewellHeard ? 1 : 0);
    QCOMPARE(readEvent(fd), long(6));
    QCOMPARE(readEvent(fd), screenSees);

    const QByteArray farewell("PainelTV:Desconectou");
    if (farewellHeard) {
        QCOMPARE(::send(fd, farewell.constData(), size_t(farewell.size()), MSG_NOSIGNAL), ssize_t(farewell.size()));
        QTRY_COMPARE(console->received(0), farewell);
    }
}

void TestConsoleSimPlay::discovery_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("stepsBefore");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("takesScreens");

    QTest::addRow("playing") << "send Nova:@\nwait 600000" << 2 << true << true;
    QTest::addRow("discovery off") << "discovery off\nwait 600000" << 2 << false << true;
    QTest::addRow("discovery on again") << "discovery off\ndiscovery on\nwait 600000" << 3 << true << true;
    QTest::addRow("silent") << "silent 600000" << 1 << false << false;
}

void TestConsoleSimPlay::discovery()
{
    QFETCH(QString, script);
    QFETCH(int, stepsBefore);
    QFETCH(bool, answered);
    QFETCH(bool, takesScreens);

    load(script);
    QSignalSpy played(player.get(), &ScriptPlayer::stepPlayed);
    player->play();
    QTRY_COMPARE(played.count(), stepsBefore);

    QCOMPARE(answersPing(*console), answered);
    Screen screen(console->feedPort());
    if (takesScreens)
        QTRY_COMPARE(screen.socket.state(), QAbstractSocket::ConnectedState);
    else
        QTRY_COMPARE(screen.errors, QList<QAbstractSocket::SocketError>{QAbstractSocket::ConnectionRefusedError});

    // Stopping leaves the console as it was before the script.
    player->stop();
    QVERIFY(answersPing(*console));
    Screen later(console->feedPort());
    QTRY_COMPARE(later.socket.state(), QAbstractSocket::ConnectedState);
}

void TestConsoleSimPlay::recordReplaysTheSameBlocks_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<Step>("recordedEnding");
    QTest::addColumn<QByteArray>("screenSaid");

    QTest::addRow("close") << "close" << Step::of(Kind::Close) << QByteArray("TVTempos:Conectado");
    QTest::addRow("reset") << "reset" << Step::of(Kind::Reset) << QByteArray("TVTempos:Conectado");
    // Only a half close lets the console hear the goodbye; at the screen it is a close.
    QTest::addRow("halfclose") << "halfclose" << Step::of(Kind::Close)
                               << QByteArray("TVTempos:ConectadoPainelTV:Desconectou");
}

void TestConsoleSimPlay::recordReplaysTheSameBlocks()
{
    QFETCH(QString, ending);
    QFETCH(Step, recordedEnding);
    QFETCH(QByteArray, screenSaid);

    const QString original = "send Nova:@\n"
                             "wait 80\n"
                             "send cod_pilotoA:101@pilA:JOÃO CARLOS DA SILVA@apelidoA:Joca@\n"
                             "wait 80\n"
                             "send statusA:Queimou \\x01\\\\@\n"
                             "wait 80\n"
                             + ending + "\n";
    load(original);
    const QList<Step> played = player->steps();

    // Records one play of the loaded script, as a screen would see it.
    const auto recordOnce = [&](const QByteArray& said) -> QList<Step> {
        ScriptRecorder::Options options;
        options.discoveryPort = console->discoveryPort();
        options.feedPort = console->feedPort();
        options.retryMs = 600000; // one connection is the whole recording
        ScriptRecorder recorder(options);
        const int connection = console->connectionCount();
        recorder.start();
        if (!QTest::qWaitFor([&] { return console->received(connection) == "TVTempos:Conectado"; }))
            return {};
        player->play();
        const bool ended = QTest::qWaitFor([&] { return !recorder.steps().isEmpty() && recorder.steps().last().kind != Kind::Send; });
        const bool heard = QTest::qWaitFor([&] { return console->received(connection) == said; });
        return ended && heard ? recorder.steps() : QList<Step>{};
    };

    const QList<Step> recorded = recordOnce(screenSaid);
    QList<Step> expected = played;
    expected.last() = recordedEnding;
    QCOMPARE(withoutWaits(recorded), withoutWaits(expected));
    QCOMPARE(console->received(0), screenSaid);
    // The pauses are there too: every block after the first follows one.
    bool firstBlock = true;
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        if (recorded[i].kind != Kind::Send)
            continue;
        if (!std::exchange(firstBlock, false))
            QCOMPARE(recorded[i - 1].kind, Kind::Wait);
    }

    // The recording, as a script file holds it, plays the same again.
    load(formatScript(recorded));
    QCOMPARE(withoutWaits(recordOnce("TVTempos:Conectado")), withoutWaits(expected));
}

QTEST_GUILESS_MAIN(TestConsoleSimPlay)
#include "test_console_sim_play.moc"
