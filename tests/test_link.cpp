// The link to the console on loopback: discovery, the feed connection with
// greeting, farewell and reconnects, and the cutting of blocks into records.
#include "core/data/datamodule.h"
#include "core/text/failure.h"
#include "core/text/failurehub.h"
#include "tests/support/feedfaults.h"
#include "core/link/feedlink.h"
#include "tests/support/testdb.h"
#include "tests/testmain.h"
#include "tests/support/threadedconsole.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace zev;
using namespace zev::data;
using namespace zev::link;
using namespace zev::text;

namespace {

struct RecordingViews : Diagnostics
{
    QStringList log, feed, records, pieces;
    void appendLog(const QString &line) override { log.append(line); }
    void appendFeed(const QString &line) override { feed.append(line); }
    void showRecords(const QStringList &r) override { records = r; }
    void showPieces(const QStringList &p) override { pieces = p; }
};

struct RecordingClient : RecordHandler
{
    QStringList dispatched;
    int preludes = 0;
    std::function<void(const QString &)> onDispatch;
    void recordPrelude() override { ++preludes; }
    void dispatch(const QString &key, const QString &value) override
    {
        dispatched.append(key + '=' + value);
        if (onDispatch)
            onDispatch(key);
    }
};

// Views that keep the failure log only: a flood would fill the others.
struct LogOnlyViews : Diagnostics
{
    QStringList log;
    void appendLog(const QString &line) override { log.append(line); }
    void appendFeed(const QString &) override {}
    void showRecords(const QStringList &) override {}
    void showPieces(const QStringList &) override {}
};

// Records "n:n" of a flood: every one must come once and in order.
struct SequenceClient : RecordHandler
{
    const FeedLink *link = nullptr;
    qint64 next = 0;
    bool inOrder = true;
    bool ended = false;
    qsizetype mostQueued = 0;
    void dispatch(const QString &key, const QString &value) override
    {
        mostQueued = std::max(mostQueued, link->queuedText());
        if (key == QLatin1String("end"))
            ended = true;
        else
            inOrder = inOrder && key == value && key.toLongLong() == next++;
    }
};

// Where a failure is raised: each is one of the link's handlers.
enum class Handler { RecordLoop, ReconnectTick, ErrorNotification, ClosingNotification };

// Runs a handler as the event loop would; true when a failure got out of it.
template <typename F>
bool escapes(F handler)
{
    try {
        handler();
    } catch (...) {
        return true;
    }
    return false;
}

const LinkProfile kOverlay{.greeting = "TVTempos:Conectado", .farewellOnClose = true};
const LinkProfile kFaceoff{.greeting = "TVPilotos:Conectado", .farewellOnClose = false, .loop = RecordLoop::RepeatForBareRecord};

} // namespace

class TestLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ThreadedConsole> console;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<RecordingViews> views;
    std::unique_ptr<RecordingClient> client;
    std::unique_ptr<FeedLink> link;
    Settings settings;

    // The link wired to a data module as a program's start-up wires it.
    void makeLink(const LinkProfile &profile, Settings s, RecordHandler &c, Diagnostics &v)
    {
        dm = std::make_unique<TDM>(DataModuleProfile{}, s);
        link = std::make_unique<FeedLink>(profile, s, v, c);
        link->wire(&FeedLink::discovered, link.get(), [this](const QString &host) { dm->pointAt(host); });
        installFailureHandler([&v](const QString &message) { v.appendLog(message); });
    }

    void makeLink(const LinkProfile &profile, Settings s) { makeLink(profile, s, *client, *views); }

    void makeLink(const LinkProfile &profile = kOverlay) { makeLink(profile, settings); }

    // A reconnect tick that finds the console and connects to its feed.
    void connectFeed()
    {
        console->setAnswers({"127.0.0.1"});
        link->TimerErroTimer();
        QTRY_COMPARE(console->clientCount(), 1);
        QTRY_VERIFY(!console->received(console->connectionCount() - 1).isEmpty());
    }

    // The next tick's first handler fails, as a screen's page timer on a closed query would.
    void failAtTickStart()
    {
        link->wire(&FeedLink::reconnectTickStarted, link.get(), [once = std::make_shared<bool>(true)] {
            if (std::exchange(*once, false))
                throw Failure("qryCateg: Cannot perform this operation on a closed dataset");
        });
    }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        db = std::make_unique<TestDatabase>();
        QVERIFY2(db->isValid(), qPrintable(db->errorString()));
        console = std::make_unique<ThreadedConsole>();
        QVERIFY(console->start());
        qputenv("ZEV_DB_NAME", db->name().toUtf8());
        settings = Settings::fromEnvironment();
        settings.discoveryAddress = "127.0.0.1";
        settings.discoveryPort = console->discoveryPort();
        settings.feedPort = console->feedPort();
        settings.discoveryWaitMs = 300;
        views = std::make_unique<RecordingViews>();
        client = std::make_unique<RecordingClient>();
    }
    void cleanup()
    {
        installFailureHandler({});
        link.reset();
        dm.reset();
        console.reset();
        db.reset();
    }

    void discovery_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<ServerFound>("found");
        QTest::addColumn<QString>("host");
        QTest::addRow("no answer") << QList<QByteArray>{} << ServerFound::No << "";
        QTest::addRow("one answer") << QList<QByteArray>{"127.0.0.1"} << ServerFound::Yes << "127.0.0.1";
        QTest::addRow("last answer wins") << QList<QByteArray>{"old-console", "127.0.0.1"} << ServerFound::Yes << "127.0.0.1";
        QTest::addRow("empty datagram") << QList<QByteArray>{""} << ServerFound::No << "";
        QTest::addRow("empty datagram ends the wait") << QList<QByteArray>{"127.0.0.1", ""} << ServerFound::Yes << "127.0.0.1";
    }
    void discovery()
    {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(ServerFound, found);
        makeLink();
        console->setAnswers(answers);
        link->TimerErro.stop();
        QElapsedTimer clock;
        clock.start();
        link->Ping();
        QCOMPARE(console->pings(), 1);
        QCOMPARE(link->serverFound, found);
        QTEST(link->serverHost, "host");
        QVERIFY(views->log.first().endsWith(": Ping"));
        if (found == ServerFound::No) {
            QCOMPARE(views->log.last(), "SEM SERVIDOR");
            QVERIFY(link->TimerErro.isActive());
            QVERIFY(!dm->qryCateg.isOpen());
        } else {
            QVERIFY(dm->qryCateg.isOpen());
            QVERIFY(!link->TimerErro.isActive());
        }
        const bool endedEarly = !answers.isEmpty() && answers.last().isEmpty();
        if (endedEarly)
            QVERIFY(clock.elapsed() < settings.discoveryWaitMs);
        else
            QVERIFY(clock.elapsed() >= settings.discoveryWaitMs);
    }

    // The feed goes to the console that answered, here another PC than the
    // one the link started with; a discovery that finds nothing keeps it there.
    void feedGoesToTheConsoleFound()
    {
        ThreadedConsole other;
        QVERIFY(other.call([&](ConsoleServer &s) { return s.start(QHostAddress("127.0.0.2"), 0, console->feedPort()); }));
        link = std::make_unique<FeedLink>(kOverlay, settings, *views, *client); // the feed only, no database
        link->TimerErro.stop();
        console->setAnswers({"127.0.0.2"});
        link->Ping();
        QCOMPARE(link->feedHost(), "127.0.0.2");

        console->setAnswers({});
        link->TimerErroTimer();
        QCOMPARE(link->serverFound, ServerFound::No);
        QTRY_COMPARE(other.clientCount(), 1);
        QTRY_COMPARE(other.received(0), QByteArray("TVTempos:Conectado"));
        QCOMPARE(console->connectionCount(), 0);
    }

    // The start-up discovery takes longer than the tick's interval, whatever
    // it finds: arming a tick that already runs keeps its countdown, so the
    // first tick is due as soon as the event loop runs.
    void startUpTickStaysDue_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addRow("no answer") << QList<QByteArray>{};
        QTest::addRow("an answer") << QList<QByteArray>{"127.0.0.1"};
    }
    void startUpTickStaysDue()
    {
        QFETCH(QList<QByteArray>, answers);
        Settings s = settings;
        s.reconnectMs = settings.discoveryWaitMs / 3;
        makeLink(kOverlay, s);
        console->setAnswers(answers);
        link->Ping();
        QVERIFY(link->TimerErro.isActive());
        QCOMPARE(link->TimerErro.remainingTime(), 0);
        QCOMPARE(link->state(), LinkState::WaitingToRetry);
    }

    // A responder that never stops answering: the last answer still names
    // the console, but the window gets its thread back after twice the wait.
    void discoveryEndsWithinItsBound()
    {
        using namespace std::chrono;
        makeLink();
        link->TimerErro.stop();
        link->Ping(); // from now on the link's discovery socket has its port
        const int bound = FeedLink::kDiscoveryWaits * settings.discoveryWaitMs;
        feedfaults::EndlessDiscovery responder(link->UDPClient.localPort(), "127.0.0.1", 10ms, milliseconds(20 * bound));
        QTRY_VERIFY(responder.answers() > 0);
        QElapsedTimer clock;
        clock.start();
        link->Ping();
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= bound && took < bound + settings.discoveryWaitMs, qPrintable(QString::number(took)));
        QCOMPARE(link->serverFound, ServerFound::Yes);
        QCOMPARE(link->serverHost, "127.0.0.1");
        QVERIFY(dm->qryCateg.isOpen());
    }

    void greetingAndFarewell_data()
    {
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("run overlay") << true << QByteArray("TVTempos:ConectadoPainelTV:Desconectou");
        QTest::addRow("face-off screen") << false << QByteArray("TVPilotos:Conectado");
    }
    void greetingAndFarewell()
    {
        QFETCH(bool, overlay);
        QFETCH(QByteArray, expected);
        makeLink(overlay ? kOverlay : kFaceoff);
        connectFeed();
        QCOMPARE(console->received(0), overlay ? QByteArray("TVTempos:Conectado") : QByteArray("TVPilotos:Conectado"));
        QVERIFY(!link->TimerErro.isActive());
        const feedfaults::SocketDescriptors descriptors(int(link->S_Cliente.socketDescriptor()));
        QCOMPARE(descriptors.count(), 2); // Qt's, and the duplicate kept for the farewell

        console->stopListening(); // no new connection takes the place of this one
        console->halfClose();
        QTRY_VERIFY(link->TimerErro.isActive()); // every program retries when the console goes
        if (overlay)
            QTRY_COMPARE(console->received(0), expected);
        QTest::qWait(100);
        QCOMPARE(console->received(0), expected);
        QVERIFY(!views->feed.contains("S Erro"));
        QTRY_COMPARE(descriptors.count(), 0); // the connection is gone, farewell or not
    }

    void reconnectAfterRefusal()
    {
        makeLink();
        console->stopListening();
        console->setAnswers({"127.0.0.1"});
        link->TimerErroTimer();
        QTRY_VERIFY(views->feed.contains("S Erro"));
        QCOMPARE(views->feed.first(), "TimerErro");
        QVERIFY(views->log.contains("Asynchronous socket error 10061"));
        QVERIFY(link->TimerErro.isActive());

        QVERIFY(console->listenAgain());
        link->TimerErroTimer();
        QTRY_COMPARE(console->clientCount(), 1);
        QTRY_COMPARE(console->received(0), QByteArray("TVTempos:Conectado"));
    }

    // A console that answers while its database refuses the login: the
    // message is logged and the link keeps trying.
    void refusedDatabaseDuringTick()
    {
        Settings wrong = settings;
        wrong.dbPassword = "wrong";
        wrong.reconnectMs = 50;
        makeLink(kOverlay, wrong);
        console->setAnswers({"127.0.0.1"});
        QTRY_VERIFY(std::any_of(views->log.cbegin(), views->log.cend(), [](const QString &l) { return l.contains("Access denied"); }));
        QVERIFY(link->TimerErro.isActive());
        QTRY_VERIFY(console->pings() >= 2);
    }

    // Each handler is a boundary: its failure is logged there, nothing of it
    // gets out into the event loop, and the link goes on.
    void failureEndsAtItsHandler_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QString>("logged");
        QTest::addRow("record loop") << Handler::RecordLoop << "'x' is not a valid integer value";
        QTest::addRow("reconnect tick") << Handler::ReconnectTick
                                        << "qryCateg: Cannot perform this operation on a closed dataset";
        QTest::addRow("error notification") << Handler::ErrorNotification << "Asynchronous socket error 10061";
        QTest::addRow("closing notification") << Handler::ClosingNotification
                                              << "Windows socket error: Bad file descriptor (9), on API 'send'";
    }
    void failureEndsAtItsHandler()
    {
        QFETCH(Handler, handler);
        QFETCH(QString, logged);
        makeLink();
        link->TimerErro.stop();
        client->onDispatch = [](const QString &key) {
            if (key == "bad")
                throw Failure("'x' is not a valid integer value");
        };
        const auto run = [&] {
            switch (handler) {
            case Handler::RecordLoop: link->handleBlock("a:1@bad:x@b:2@"); break;
            case Handler::ReconnectTick: failAtTickStart(); link->TimerErroTimer(); break;
            case Handler::ErrorNotification: link->S_ClienteError(QAbstractSocket::ConnectionRefusedError); break;
            case Handler::ClosingNotification: link->S_ClienteDisconnect(); break; // nothing to say goodbye on
            }
        };
        QVERIFY(!escapes(run));
        QCOMPARE(views->log.count(logged), 1);
        if (handler == Handler::RecordLoop) {
            link->handleBlock("c:3@");
            QCOMPARE(client->dispatched, (QStringList{"a=1", "bad=x", "c=3"}));
            return;
        }
        QCOMPARE(views->feed.contains("S Erro"), handler != Handler::ReconnectTick);
        QCOMPARE(console->pings(), 0); // a failing tick skips the rest of itself
        QCOMPARE(link->state(), LinkState::WaitingToRetry);
        QVERIFY(link->TimerErro.isActive());
        connectFeed();
        QCOMPARE(console->received(0), QByteArray("TVTempos:Conectado"));
    }

    // What a tick reports, in its order: the start before anything is
    // logged, discovery's outcome after the database has been re-pointed (the
    // handler wired first), and the end after the connection attempt.
    void reportsOfATick_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QStringList>("heard");
        QTest::addRow("console answers") << QList<QByteArray>{"127.0.0.1"}
                                         << QStringList{"tick started, Memo1 empty", "discovered 127.0.0.1, categories open",
                                                        "tick ended, connecting"};
        QTest::addRow("no answer") << QList<QByteArray>{}
                                   << QStringList{"tick started, Memo1 empty", "no console, mLog: SEM SERVIDOR",
                                                  "tick ended, connecting"};
    }
    void reportsOfATick()
    {
        QFETCH(QList<QByteArray>, answers);
        makeLink();
        link->TimerErro.stop();
        console->setAnswers(answers);
        QStringList heard;
        link->wire(&FeedLink::reconnectTickStarted, link.get(), [&] {
            heard << "tick started, Memo1 " + (views->feed.isEmpty() ? QString("empty") : views->feed.join('|'));
        });
        link->wire(&FeedLink::discovered, link.get(), [&](const QString &host) {
            heard << "discovered " + host + ", categories " + (dm->qryCateg.isOpen() ? "open" : "closed");
        });
        link->wire(&FeedLink::discoveryFailed, link.get(), [&] { heard << "no console, mLog: " + views->log.last(); });
        link->wire(&FeedLink::reconnectTickEnded, link.get(), [&] {
            heard << QString("tick ended, ") + (link->S_Cliente.state() == QAbstractSocket::UnconnectedState ? "idle" : "connecting");
        });
        link->TimerErroTimer();
        QTEST(heard, "heard");
    }

    // A handler that fails ends the link's step where the report was made:
    // the later handlers of the report and the rest of the step are skipped.
    // Out of a discovery the failure reaches the caller (the creation handler
    // stops there); a tick logs it, skips its connection attempt and is armed
    // again.
    void failingHandlerEndsItsStep_data()
    {
        QTest::addColumn<bool>("inATick");
        QTest::addRow("discovery") << false;
        QTest::addRow("reconnect tick") << true;
    }
    void failingHandlerEndsItsStep()
    {
        QFETCH(bool, inATick);
        makeLink();
        link->TimerErro.stop();
        console->setAnswers({"127.0.0.1"});
        QStringList ran;
        link->wire(&FeedLink::discovered, link.get(), [&](const QString &) {
            ran << "failing";
            throw Failure("Zconet: Access denied");
        });
        link->wire(&FeedLink::discovered, link.get(), [&](const QString &) { ran << "after it"; });
        link->wire(&FeedLink::reconnectTickEnded, link.get(), [&] { ran << "tick ended"; });
        if (inATick) {
            QVERIFY(!escapes([&] { link->TimerErroTimer(); }));
            QCOMPARE(views->log.count("Zconet: Access denied"), 1);
            QCOMPARE(link->S_Cliente.state(), QAbstractSocket::UnconnectedState);
            QVERIFY(link->TimerErro.isActive());
        } else {
            QString failed;
            try {
                link->Ping();
            } catch (const Failure &failure) {
                failed = failure.message();
            }
            QCOMPARE(failed, "Zconet: Access denied");
            QVERIFY(!views->log.contains("Zconet: Access denied")); // the caller's to log
        }
        QCOMPARE(ran, QStringList{"failing"});
        QVERIFY(dm->qryCateg.isOpen()); // the database was pointed at the console first
    }

    // A console that sends faster than the record loop handles: the feed is
    // read only while the queue has room, so TCP holds the console back, and
    // every record still comes, once and in order.
    void floodIsHeldBackNotDropped()
    {
        using namespace std::chrono;
        const auto record = [](qint64 n) { return QByteArray::number(n) + ':' + QByteArray::number(n) + '@'; };
        feedfaults::FloodingFeed flood(record, 2s, "end:1@");
        QVERIFY(flood.port() != 0);
        Settings s = settings;
        s.feedPort = flood.port();
        LogOnlyViews quiet;
        SequenceClient sequence;
        makeLink(kOverlay, s, sequence, quiet);
        const auto unlink = qScopeGuard([this] {
            installFailureHandler({});
            link.reset();
        });
        sequence.link = link.get();
        console->setAnswers({"127.0.0.1"});
        link->TimerErroTimer();
        QTRY_VERIFY_WITH_TIMEOUT(sequence.ended, 60000);
        QVERIFY(flood.finished());
        QVERIFY(sequence.inOrder);
        QCOMPARE(sequence.next, flood.recordsSent());
        // One read past the bound, and the rest read when the console closes.
        const qsizetype most = FeedLink::kMaxQueued + 2 * FeedSocket::kReadAhead + BlockAssembler::kMaxHeld;
        QVERIFY2(sequence.mostQueued > FeedLink::kMaxQueued / 2 && sequence.mostQueued <= most,
                 qPrintable(QString::number(sequence.mostQueued)));
        QCOMPARE(quiet.log.size(), 1); // the discovery line, no failure
    }

    void recordsOfABlock()
    {
        makeLink();
        connectFeed();
        console->send("a:1@k:v:w@no colon@:x@");
        QTRY_COMPARE(client->preludes, 5);
        QCOMPARE(client->dispatched, (QStringList{"a=1", "k=v", "=x"}));
        QCOMPARE(views->records, (QStringList{"a:1", "k:v:w", "no colon", ":x", ""}));
        QCOMPARE(views->pieces, QStringList{""});
        QCOMPARE(views->feed.count("a:1@k:v:w@no colon@:x@"), 3); // once per key-value record
    }

    void faceoffRecordLoop()
    {
        makeLink(kFaceoff);
        connectFeed();
        console->send("x@cod_pilotoA:1@@Alinhar@");
        QTRY_COMPARE(client->dispatched.size(), 5);
        QCOMPARE(client->dispatched, (QStringList{"=", "cod_pilotoA=1", "cod_pilotoA=1", "cod_pilotoA=1", "cod_pilotoA=1"}));
        QCOMPARE(views->feed.count("x@cod_pilotoA:1@@Alinhar@"), 6); // per record and once at the end
    }

    // The record loop lets events run; a block that arrives meanwhile waits.
    void blocksKeptApart()
    {
        makeLink();
        connectFeed();
        client->onDispatch = [this](const QString &key) {
            if (key == "first") {
                console->send("third:3@");
                QTest::qWait(100); // the second block arrives while this one is in hand
            }
        };
        console->send("first:1@second:2@");
        QTRY_COMPARE(client->dispatched.size(), 3);
        QCOMPARE(client->dispatched, (QStringList{"first=1", "second=2", "third=3"}));
    }

    void recordCutByTheNetwork()
    {
        makeLink();
        connectFeed();
        console->send("RA:0.");
        QTest::qWait(5);
        console->send("512@PA:1.1");
        QTRY_COMPARE(client->dispatched, (QStringList{"RA=0.512", "PA=1.1"}));
    }

    void failureDropsTheRestOfItsBlockOnly()
    {
        makeLink();
        connectFeed();
        client->onDispatch = [](const QString &key) {
            if (key == "bad")
                throw Failure("'x' is not a valid integer value");
        };
        console->send("a:1@bad:x@b:2@");
        QTRY_VERIFY(views->log.contains("'x' is not a valid integer value"));
        console->send("c:3@");
        QTRY_COMPARE(client->dispatched, (QStringList{"a=1", "bad=x", "c=3"}));
    }
};

ZEV_TEST_MAIN(TestLink)
#include "test_link.moc"
