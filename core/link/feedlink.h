#pragma once
#include "blockassembler.h"
#include "diagnostics.h"
#include "feedsocket.h"
#include "settings.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

namespace zev {

class TDM;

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

// The program's side of the record loop and of the reconnect tick.
class LinkClient
{
public:
    virtual ~LinkClient() = default;
    virtual void recordPrelude() {}
    virtual void dispatch(const QString &key, const QString &value) = 0;
    virtual void afterDiscovery() {}
    virtual void stopPageTimer() {}
    virtual void afterReconnectTick() {}
};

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

    FeedLink(const LinkProfile &profile, const Settings &settings, TDM &dm, Diagnostics &views,
             LinkClient &client, QObject *parent = nullptr);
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

    QString serverFound = QStringLiteral("N");
    QString serverHost;
    QString feedHost() const { return m_feedHost; }

    QTimer TimerErro;
    FeedSocket S_Cliente;
    QUdpSocket UDPClient;

    // Handles one block as it came from the console; used by the read path and by tests.
    void handleBlock(const QString &block);

private:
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
    const Settings m_settings;
    TDM &m_dm;
    Diagnostics &m_views;
    LinkClient &m_client;
    QString m_feedHost = QStringLiteral("127.0.0.1");
    bool m_discovering = false;
    BlockAssembler m_assembler;
    QTimer m_tailTimer;
    QStringList m_pendingBlocks;
    qsizetype m_queued = 0;
    bool m_draining = false;
};

} // namespace zev
