#pragma once
#include "core/link/blockassembler.h"
#include "core/link/diagnostics.h"
#include "core/link/feedsocket.h"
#include "core/text/settings.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

#include <exception>
#include <utility>

namespace zev::link {

// How a program's record loop reads a block.
enum class RecordLoop {
    KeyValueOnly,        // records without ":" only run the prelude
    RepeatForBareRecord, // records without ":" repeat the previous key and value; the block is logged per record and once more at the end
};

// What differs between the programs in their link to the console.
struct LinkProfile
{
    QByteArray greeting;
    bool farewellOnClose = true;
    RecordLoop loop = RecordLoop::KeyValueOnly;
};

// The program's side of the record loop: the prelude before each record is
// split, the dispatch of each key-value record. An interface rather than
// signals, since the loop's views are written between the two.
class RecordHandler
{
public:
    virtual ~RecordHandler() = default;
    virtual void recordPrelude() {}
    virtual void dispatch(const QString &key, const QString &value) = 0;
};

// Whether the last discovery got an answer (the console's "S" and "N").
enum class ServerFound { No, Yes };

// Where the link to the console stands. It follows the feed socket's own
// state, so that no path (an aborted attempt included) can leave the two out
// of step; the reconnect tick is armed whenever the link waits to retry.
enum class LinkState {
    Discovering,    // the window waits for discovery's answers
    Connecting,     // host look-up or connect, each bounded by a deadline
    Connected,      // greeted; the feed is read
    WaitingToRetry, // the reconnect tick is armed
};

// The link to the timing console: discovery, the feed connection with its
// reconnect tick, and the cutting of blocks into records. Its handlers are
// the boundary with Qt's event loop: a failure in one of them is handed to
// the program's failure handler there and ends that handler only.
//
// What discovery and the tick mean to the rest of the program (re-pointing
// the database, the screen's timers) is not the link's business: it reports
// them, and the program's start-up wires the reports with wire().
class FeedLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTailHoldMs = 40;
    // Received text waiting for the record loop; past this the feed is not
    // read, and TCP holds the console back until the loop catches up.
    static constexpr qsizetype kMaxQueued = 2 * 1024 * 1024;
    // A discovery lasts at most this many answer waits, whatever keeps arriving.
    static constexpr int kDiscoveryWaits = 2;
    // A host look-up or connect is given up after this many reconnect ticks.
    static constexpr int kConnectTicks = 3;

    FeedLink(const LinkProfile &profile, const text::Settings &settings, Diagnostics &views, RecordHandler &records,
             QObject *parent = nullptr);
    ~FeedLink() override;

    // Discovery; a failure in it reaches the caller (the creation handler).
    void Ping();
    void TimerErroTimer();
    void S_ClienteConnect();
    void S_ClienteDisconnect();
    void S_ClienteError(QAbstractSocket::SocketError error);
    void S_ClienteRead();

    LinkState state() const;
    qsizetype queuedText() const { return m_queued; }

    ServerFound serverFound = ServerFound::No;
    QString serverHost;
    QString feedHost() const { return m_feedHost; }

    QTimer TimerErro;
    FeedSocket S_Cliente;
    QUdpSocket UDPClient;

    // Handles one block as it came from the console; used by the read path and by tests.
    void handleBlock(const QString &block);

    // Runs a handler for one of the reports below as a step of the link, in
    // the order of wiring. A failure in it skips the later handlers of that
    // report and comes out of the link's step that made it, as if the link
    // had failed there itself (a discovery that cannot reach the database
    // ends the creation handler, and a tick skips its connection attempt),
    // without passing through Qt's frames.
    template <typename Signal, typename Handler>
    QMetaObject::Connection wire(Signal report, const QObject *context, Handler handler)
    {
        return connect(this, report, context, [this, handler = std::move(handler)](const auto &...arguments) {
            if (m_failed)
                return;
            try {
                handler(arguments...);
            } catch (...) {
                m_failed = std::current_exception();
            }
        }, Qt::DirectConnection);
    }

Q_SIGNALS:
    void discovered(const QString &host); // an answer named the console; the feed goes there next
    void discoveryFailed();               // no answer: "SEM SERVIDOR"
    void reconnectTickStarted();          // the tick has disarmed itself; discovery comes next
    void reconnectTickEnded();            // after discovery and the connection attempt
    void recordArrived();                 // a record of a block, before its prelude

private:
    template <typename Emit> void report(Emit &&emitReport);
    template <typename Step> void handle(Step &&step);
    void settle();
    bool discover();
    void readFeed();
    void takeWaiting();
    void onTailDue();
    void flushHeld();
    void enqueue(const QStringList &blocks);
    void drain();
    void runRecord(const QString &block, const QString &record, QString &key, QString &value);

    const LinkProfile m_profile;
    const text::Settings m_settings;
    Diagnostics &m_views;
    RecordHandler &m_records;
    std::exception_ptr m_failed; // of a wired handler, while its report is made
    QString m_feedHost = QStringLiteral("127.0.0.1");
    bool m_discovering = false;
    BlockAssembler m_assembler;
    QTimer m_tailTimer;
    QStringList m_pendingBlocks;
    qsizetype m_queued = 0;
    bool m_draining = false;
};

} // namespace zev::link
