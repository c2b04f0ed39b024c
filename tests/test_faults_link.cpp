// The console's feed and discovery misbehave, the programs stay on air: a
// feed server that stops accepting, so that connecting hangs; a console that
// floods the feed; a responder that never stops answering discovery;
// connections that end every way while a descriptor is kept for the
// farewell; failures in each kind of handler. Every case ends with the next
// run shown right.
#include "tests/support/feedfaults.h"
#include "tests/support/samplerace.h"
#include "tests/testmain.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zev;
using namespace zev::faceoff;
using namespace zev::link;
using namespace zev::overlay;
using namespace zev::shell;
using namespace std::chrono_literals;

namespace {

const QString kFiles = QStringLiteral("fltl_");

// The race day's proportions, shortened: discovery waits 5 s and the tick
// comes every 3 s on air.
const ProgramTiming kTiming{.discoveryWaitMs = 500, .reconnectMs = 300};

// A feed port whose accept queue is full, as at a console whose feed server
// stopped accepting: the kernel drops every further connection attempt, so a
// connect neither succeeds nor fails.
class StalledPort
{
public:
    explicit StalledPort(quint16 port)
    {
        const sockaddr_in address = feedfaults::loopback(port);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        m_valid = ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_listener, 0) == 0
            && ::connect(m_filler, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~StalledPort()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    StalledPort(const StalledPort &) = delete;
    StalledPort &operator=(const StalledPort &) = delete;
    bool isValid() const { return m_valid; }

private:
    int m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    bool m_valid = false;
};

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory aside for a while, so resident memory
// says nothing about what the program holds.
constexpr bool kResidentMemoryTells = false;
#else
constexpr bool kResidentMemoryTells = true;
#endif

// How the console leaves the feed connection.
enum class Exit { Closed, SendingSideClosed, Reset };

// Where a failure is raised.
enum class Handler { RecordLoop, ReconnectTick, ErrorNotification };

QByteArray lapTime(qint64 n)
{
    return "PA:" + QByteArray::number(1 + n % 9) + '.' + QByteArray::number(n % 1000).rightJustified(3, '0') + '@';
}

} // namespace

class TestFaultsLink : public QObject
{
    Q_OBJECT

    OnAir air;

    ProgramRig &program() const { return *air.program; }
    FeedLink &link() const { return program().window->link; }
    qsizetype ticks() const { return program().feedLog().count("TimerErro"); }
    qsizetype logged(const QString &start) const
    {
        return program().log().filter(QRegularExpression('^' + QRegularExpression::escape(start))).size();
    }
    qsizetype discoveries() const { return program().log().filter(QRegularExpression(": Ping$")).size(); }

    void start(const ProgramProfile &profile)
    {
        air.start(profile, kFiles, kTiming);
    }

    // The run after a fault, on the console's feed.
    void nextRun(bool faceoff)
    {
        if (!faceoff) {
            playRaceUpTo(air, "times and the winner");
            return;
        }
        QVERIFY2(air.play("send cod_pilotoA:101@\nwait 20\nsend cod_pilotoB:103@\nwait 20\nsend Alinhar:@\n"),
                 qPrintable(air.player->errors()));
        QCOMPARE(program().text("lblNomeA"), "ZECA");
        QCOMPARE(program().text("lblNomeB"), QStringLiteral("JOÃO SILVA (Joca)"));
        QVERIFY(program().shown("pnlPilotoA"));
    }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
    }
    void cleanup() { air.stop(); }

    // The console's feed server stops accepting and the feed drops: every
    // attempt hangs until its deadline, which is an error like any other, and
    // the link keeps trying. Once the server accepts again the program greets
    // it within one reconnect cycle.
    void connectHangsThenRecovers()
    {
        start(temposTvProgram());
        ThreadedConsole &console = *air.console;
        console.stopListening();
        auto stalled = std::make_unique<StalledPort>(console.feedPort());
        QVERIFY(stalled->isValid());
        console.closeAll();

        const auto timedOut = [this] { return logged("Asynchronous socket error 10060"); };
        QTRY_VERIFY_WITH_TIMEOUT(timedOut() >= 2, 20000); // each attempt ends, and the next one comes
        QVERIFY(program().feedLog().contains("S Erro"));
        QCOMPARE(console.connectionCount(), 1);

        stalled.reset();
        QVERIFY(console.listenAgain());
        const qsizetype ticksBefore = ticks();
        QTRY_COMPARE_WITH_TIMEOUT(console.clientCount(), 1, 20000);
        QTRY_COMPARE(console.received(1), QByteArray("TVTempos:Conectado"));
        QVERIFY2(ticks() - ticksBefore <= 1, qPrintable(QString::number(ticks() - ticksBefore)));
        QCOMPARE(link().state(), LinkState::Connected);
        nextRun(false);
    }

    // The console sends as fast as loopback takes it for 15 s: the program
    // reads only what its record loop can take, memory stays flat, and the
    // record sent after the flood still shows.
    void floodOfFifteenSeconds()
    {
        start(temposTvProgram());
        ThreadedConsole &console = *air.console;
        console.stopListening();
        feedfaults::FloodingFeed flood(lapTime, 15s, "RA:0.321@", console.feedPort());
        QCOMPARE(flood.port(), console.feedPort());
        // From before the flood: once it runs, the window's thread is in the
        // record loop until the flood is over.
        feedfaults::MemorySampler memory(250ms);
        console.closeAll();
        QTRY_VERIFY_WITH_TIMEOUT(flood.connected(), 10000);
        QVERIFY(console.listenAgain()); // for when the flood is over
        QTRY_VERIFY_WITH_TIMEOUT(flood.finished(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(program().text("lblReaA"), "0.321", 60000);
        const std::vector<long> kib = memory.stop();

        // After the first seconds, when the queue has filled, nothing grows.
        const std::vector<long> settled(kib.begin() + std::min<size_t>(kib.size(), 16), kib.end());
        QVERIFY2(settled.size() >= 40, qPrintable(QString::number(kib.size())));
        const auto [least, most] = std::minmax_element(settled.begin(), settled.end());
        qInfo("%lld records in 15 s; resident memory %ld to %ld KiB after the first 4 s", flood.recordsSent(), *least, *most);
        if (kResidentMemoryTells)
            QVERIFY2(*most - *least < 32 * 1024, qPrintable(QString::number(*most - *least)));
        QVERIFY(flood.recordsSent() > 15 * 1000); // a thousand a second at the very least

        QTRY_COMPARE(console.clientCount(), 1);
        nextRun(false);
    }

    // A responder that answers every 10 ms: discovery still ends within twice
    // its wait, with the last answer, and the feed opens.
    void discoveryAnsweredWithoutEnd()
    {
        start(temposTvProgram());
        const int bound = FeedLink::kDiscoveryWaits * kTiming.discoveryWaitMs;
        feedfaults::EndlessDiscovery responder(link().UDPClient.localPort(), "127.0.0.1", 10ms, 30 * 1000ms);
        QTRY_VERIFY(responder.answers() > 0);
        const qsizetype before = discoveries();
        const int answers = responder.answers();
        QElapsedTimer clock;
        clock.start();
        air.console->closeAll();
        QTRY_VERIFY_WITH_TIMEOUT(air.console->received(1) == "TVTempos:Conectado", bound + 2 * kTiming.reconnectMs + 5000);
        qInfo("greeted again %lld ms after the feed dropped", clock.elapsed());
        QVERIFY(responder.answers() - answers >= bound / 20); // answers kept coming all the while
        QCOMPARE(discoveries(), before + 1);
        QCOMPARE(link().serverHost, "127.0.0.1");
        nextRun(false);
    }

    void closedFeedLeavesNoDescriptor_data()
    {
        QTest::addColumn<bool>("faceoff");
        QTest::addColumn<Exit>("exit");
        for (const bool faceoff : {false, true}) {
            const char *name = faceoff ? "tela-lista" : "tempos-tv";
            QTest::addRow("%s, closed", name) << faceoff << Exit::Closed;
            QTest::addRow("%s, sending side closed", name) << faceoff << Exit::SendingSideClosed;
            QTest::addRow("%s, reset", name) << faceoff << Exit::Reset;
        }
    }
    // The descriptor kept for the farewell goes with its connection, whether
    // the program says goodbye or not, and not only when a new connection
    // takes its place: here the console takes none until the old one is gone.
    void closedFeedLeavesNoDescriptor()
    {
        QFETCH(bool, faceoff);
        QFETCH(Exit, exit);
        start(faceoff ? telaListaProgram() : temposTvProgram());
        ThreadedConsole &console = *air.console;
        const feedfaults::SocketDescriptors first(int(link().S_Cliente.socketDescriptor()));
        QCOMPARE(first.count(), 2); // Qt's and the duplicate
        console.stopListening();
        switch (exit) {
        case Exit::Closed: console.closeAll(); break;
        case Exit::SendingSideClosed: console.halfClose(); break;
        case Exit::Reset: console.reset(); break;
        }
        QTRY_VERIFY(logged("Asynchronous socket error 10061") > 0); // the link retries meanwhile
        QTRY_COMPARE(first.count(), 0);

        QVERIFY(console.listenAgain());
        QTRY_VERIFY(console.received(1).endsWith("Conectado"));
        QCOMPARE(feedfaults::SocketDescriptors(int(link().S_Cliente.socketDescriptor())).count(), 2);
        nextRun(faceoff);
    }

    void failureInAHandler_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QString>("message");
        QTest::addRow("record loop") << Handler::RecordLoop << "'7x' is not a valid integer value";
        QTest::addRow("reconnect tick") << Handler::ReconnectTick << "Can't connect";
        QTest::addRow("error notification") << Handler::ErrorNotification << "Asynchronous socket error 10061";
    }
    // Each failure is logged once, where it happened, and the link goes on.
    void failureInAHandler()
    {
        QFETCH(Handler, handler);
        QFETCH(QString, message);
        start(temposTvProgram());
        ThreadedConsole &console = *air.console;
        switch (handler) {
        case Handler::RecordLoop:
            console.send("num_pilotoA:7@cod_pilotoA:7x@num_pilotoA:8@");
            QTRY_COMPARE(logged(message), 1);
            QCOMPARE(static_cast<OverlayWindow &>(*program().window).lanes().lane(Lane::A).num, "7"); // the rest of its block is dropped
            break;
        case Handler::ReconnectTick: {
            console.setAnswers({"127.0.0.2"}); // a console whose database is nowhere
            const int pings = console.pings();
            console.closeAll();
            QTRY_VERIFY(console.pings() >= pings + 3);
            QCOMPARE(logged(message), console.pings() - pings);
            console.setAnswers({"127.0.0.1"});
            break;
        }
        case Handler::ErrorNotification: {
            console.stopListening();
            const qsizetype errors = program().feedLog().count("S Erro");
            console.closeAll();
            QTRY_VERIFY(logged(message) >= 3);
            QCOMPARE(program().feedLog().count("S Erro") - errors, logged(message));
            QVERIFY(console.listenAgain());
            break;
        }
        }
        QTRY_COMPARE(console.clientCount(), 1);
        QTRY_VERIFY(console.received(console.connectionCount() - 1) == "TVTempos:Conectado");
        nextRun(false);
    }
};

ZEV_TEST_MAIN(TestFaultsLink)
#include "test_faults_link.moc"
