#include "feedlink.h"
#include "datamodule.h"
#include "failurehub.h"
#include "text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QTime>

namespace zev {

namespace {

constexpr qint64 kLargestAnswer = 8192;

// The console's crews know the socket errors by their Windows numbers.
int socketErrorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10065;
    case QAbstractSocket::OperationError: return 10038;
    default: return 10000 + int(error);
    }
}

// Clears a flag however the scope is left, and calls `after` when it is.
template <typename F>
struct OnExit
{
    F after;
    ~OnExit() { after(); }
};
template <typename F> OnExit(F) -> OnExit<F>;

} // namespace

FeedLink::FeedLink(const LinkProfile &profile, const Settings &settings, TDM &dm, Diagnostics &views,
                   LinkClient &client, QObject *parent)
    : QObject(parent), m_profile(profile), m_settings(settings), m_dm(dm), m_views(views), m_client(client)
{
    TimerErro.setObjectName(QStringLiteral("TimerErro"));
    S_Cliente.setObjectName(QStringLiteral("S_Cliente"));
    UDPClient.setObjectName(QStringLiteral("UDPClient"));

    TimerErro.setInterval(m_settings.reconnectMs);
    connect(&TimerErro, &QTimer::timeout, this, &FeedLink::TimerErroTimer);
    TimerErro.start();

    connect(&S_Cliente, &QAbstractSocket::connected, this, &FeedLink::S_ClienteConnect);
    connect(&S_Cliente, &QAbstractSocket::disconnected, this, &FeedLink::S_ClienteDisconnect);
    connect(&S_Cliente, &QAbstractSocket::errorOccurred, this, &FeedLink::S_ClienteError);
    connect(&S_Cliente, &QIODevice::readyRead, this, &FeedLink::S_ClienteRead);

    m_tailTimer.setSingleShot(true);
    m_tailTimer.setInterval(kTailHoldMs);
    connect(&m_tailTimer, &QTimer::timeout, this, &FeedLink::flushHeld);
}

FeedLink::~FeedLink()
{
    // Closing the program says nothing to the console.
    S_Cliente.closeSilently();
}

void FeedLink::Ping()
{
    serverFound = QStringLiteral("N");
    m_views.appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(": Ping"));

    if (UDPClient.state() != QAbstractSocket::BoundState)
        UDPClient.bind(QHostAddress::AnyIPv4, 0);
    UDPClient.writeDatagram(QByteArrayLiteral("PING"), QHostAddress(m_settings.discoveryAddress),
                            m_settings.discoveryPort);

    // Every answer restarts the wait; the last one names the console.
    QDeadlineTimer deadline(m_settings.discoveryWaitMs);
    for (;;) {
        if (!UDPClient.hasPendingDatagrams() && !UDPClient.waitForReadyRead(int(deadline.remainingTime())))
            break;
        const QNetworkDatagram answer = UDPClient.receiveDatagram(kLargestAnswer);
        if (answer.data().isEmpty())
            break;
        serverHost = decodeWindows1252(answer.data());
        serverFound = QStringLiteral("S");
        deadline.setRemainingTime(m_settings.discoveryWaitMs);
    }

    if (serverFound == QLatin1String("S")) {
        m_feedHost = serverHost;
        m_dm.pointAt(serverHost);
        m_client.afterDiscovery();
    } else {
        m_views.appendLog(QStringLiteral("SEM SERVIDOR"));
        TimerErro.start();
    }
}

void FeedLink::TimerErroTimer()
{
    TimerErro.stop();
    m_client.stopPageTimer();
    m_views.appendFeed(QStringLiteral("TimerErro"));
    try {
        Ping();
    } catch (...) {
        // A console that answers while its database refuses must not leave
        // the link without a next try.
        TimerErro.start();
        throw;
    }
    if (S_Cliente.state() == QAbstractSocket::UnconnectedState)
        S_Cliente.connectToHost(m_feedHost, m_settings.feedPort);
    m_client.afterReconnectTick();
}

void FeedLink::S_ClienteConnect()
{
    S_Cliente.write(m_profile.greeting);
    TimerErro.stop();
}

void FeedLink::S_ClienteDisconnect()
{
    flushHeld();
    TimerErro.start();
    if (!m_profile.farewellOnClose)
        return;
    if (const auto failed = S_Cliente.sendOnClosedConnection(QByteArrayLiteral("PainelTV:Desconectou"))) {
        m_views.appendFeed(QStringLiteral("S Erro"));
        reportFailure(QStringLiteral("Windows socket error: %1 (%2), on API 'send'").arg(failed->text).arg(failed->number));
    }
}

void FeedLink::S_ClienteError(QAbstractSocket::SocketError error)
{
    // A console that closes the feed is the closing notification's business.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    m_views.appendFeed(QStringLiteral("S Erro"));
    TimerErro.start();
    reportFailure(QStringLiteral("Asynchronous socket error %1").arg(socketErrorNumber(error)));
}

void FeedLink::S_ClienteRead()
{
    const BlockAssembler::Result result = m_assembler.feed(decodeWindows1252(S_Cliente.readAll()));
    if (result.overflowed)
        m_views.appendFeed(QStringLiteral("Record over %1 bytes without \"@\": handled as it stands")
                               .arg(BlockAssembler::kMaxHeld));
    if (m_assembler.isHolding())
        m_tailTimer.start();
    else
        m_tailTimer.stop();
    enqueue(result.blocks);
}

void FeedLink::flushHeld()
{
    m_tailTimer.stop();
    if (m_assembler.isHolding())
        enqueue({m_assembler.takeHeld()});
}

void FeedLink::enqueue(const QStringList &blocks)
{
    if (blocks.isEmpty())
        return;
    m_pendingBlocks.append(blocks);
    // Handled from the event loop rather than inside the socket's signal, so
    // that a failure unwinds through our code only.
    QMetaObject::invokeMethod(this, &FeedLink::drain, Qt::QueuedConnection);
}

void FeedLink::drain()
{
    // The record loop lets events run between records; a block that arrives
    // meanwhile waits for the one in hand to end.
    if (m_draining)
        return;
    m_draining = true;
    OnExit done{[this] {
        m_draining = false;
        if (!m_pendingBlocks.isEmpty())
            QMetaObject::invokeMethod(this, &FeedLink::drain, Qt::QueuedConnection);
    }};
    while (!m_pendingBlocks.isEmpty())
        handleBlock(m_pendingBlocks.takeFirst());
}

void FeedLink::handleBlock(const QString &block)
{
    const QStringList records = splitBy(block, QLatin1Char('@'));
    m_views.showRecords(records);
    QString key, value;
    for (const QString &record : records)
        runRecord(block, record, key, value);
    if (m_profile.loop == RecordLoop::RepeatForBareRecord)
        m_views.appendFeed(block);
}

void FeedLink::runRecord(const QString &block, const QString &record, QString &key, QString &value)
{
    QCoreApplication::processEvents();
    m_client.recordPrelude();
    const QStringList pieces = splitBy(record, QLatin1Char(':'));
    m_views.showPieces(pieces);
    const bool keyValue = pieces.size() >= 2;
    if (keyValue) {
        key = pieces.at(0);
        value = pieces.at(1);
    }
    if (!keyValue && m_profile.loop == RecordLoop::KeyValueOnly)
        return;
    m_views.appendFeed(block);
    m_client.dispatch(key, value);
}

} // namespace zev
