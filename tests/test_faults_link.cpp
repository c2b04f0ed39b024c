// The console's feed misbehaves, tempos-tv stays on air: a feed server that
// stops accepting, so that connecting hangs. Every case ends with the next
// run shown right.
#include "samplerace.h"
#include "testmain.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zev;

namespace {

const QString kFiles = QStringLiteral("fltl_");

// The race day's proportions, shortened: discovery waits 5 s and the tick
// comes every 3 s on air.
const ProgramTiming kTiming{.discoveryWaitMs = 500, .reconnectMs = 300};

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A feed port whose accept queue is full, as at a console whose feed server
// stopped accepting: the kernel drops every further connection attempt, so a
// connect neither succeeds nor fails.
class StalledPort
{
public:
    explicit StalledPort(quint16 port)
    {
        const sockaddr_in address = loopback(port);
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

} // namespace

class TestFaultsLink : public QObject
{
    Q_OBJECT

    OnAir air;

    ProgramRig &program() const { return *air.program; }
    qsizetype ticks() const { return program().feedLog().count("TimerErro"); }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        air.start(temposTvProgram(), kFiles, kTiming);
    }
    void cleanup() { air.stop(); }

    // The console's feed server stops accepting and the feed drops: every
    // attempt hangs until its deadline, which is an error like any other, and
    // the link keeps trying. Once the server accepts again the program greets
    // it within one reconnect cycle.
    void connectHangsThenRecovers()
    {
        ThreadedConsole &console = *air.console;
        console.stopListening();
        auto stalled = std::make_unique<StalledPort>(console.feedPort());
        QVERIFY(stalled->isValid());
        console.closeAll();

        const auto timedOut = [this] { return program().log().filter("Asynchronous socket error 10060").size(); };
        QTRY_VERIFY_WITH_TIMEOUT(timedOut() >= 2, 20000); // each attempt ends, and the next one comes
        QVERIFY(program().feedLog().contains("S Erro"));
        QCOMPARE(console.connectionCount(), 1);

        stalled.reset();
        QVERIFY(console.listenAgain());
        const qsizetype ticksBefore = ticks();
        QTRY_COMPARE_WITH_TIMEOUT(console.clientCount(), 1, 20000);
        QTRY_COMPARE(console.received(1), QByteArray("TVTempos:Conectado"));
        QVERIFY2(ticks() - ticksBefore <= 1, qPrintable(QString::number(ticks() - ticksBefore)));
        QVERIFY(!program().window->link.TimerErro.isActive());
        playRaceUpTo(air, "times and the winner");
    }
};

ZEV_TEST_MAIN(TestFaultsLink)
#include "test_faults_link.moc"
