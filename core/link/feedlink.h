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

// The link to the timing console: discovery, the feed connection with its
// reconnect tick, and the cutting of blocks into records.
class FeedLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTailHoldMs = 40;

    FeedLink(const LinkProfile &profile, const Settings &settings, TDM &dm, Diagnostics &views,
             LinkClient &client, QObject *parent = nullptr);
    ~FeedLink() override;

    void Ping();
    void TimerErroTimer();
    void S_ClienteConnect();
    void S_ClienteDisconnect();
    void S_ClienteError(QAbstractSocket::SocketError error);
    void S_ClienteRead();

    QString serverFound = QStringLiteral("N");
    QString serverHost;
    QString feedHost() const { return m_feedHost; }

    QTimer TimerErro;
    FeedSocket S_Cliente;
    QUdpSocket UDPClient;

    // Handles one block as it came from the console; used by the read path and by tests.
    void handleBlock(const QString &block);

private:
    void enqueue(const QStringList &blocks);
    void drain();
    void flushHeld();
    void runRecord(const QString &block, const QString &record, QString &key, QString &value);

    const LinkProfile m_profile;
    const Settings m_settings;
    TDM &m_dm;
    Diagnostics &m_views;
    LinkClient &m_client;
    QString m_feedHost = QStringLiteral("127.0.0.1");
    BlockAssembler m_assembler;
    QTimer m_tailTimer;
    QStringList m_pendingBlocks;
    bool m_draining = false;
};

} // namespace zev
