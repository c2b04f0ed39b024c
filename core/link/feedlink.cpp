#include "core/link/feedlink.h"
#include "core/text/failure.h"
#include "core/text/guarded.h"
#include "core/text/text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QScopedValueRollback>
#include <QTime>

#include <algorithm>

namespace zev::link {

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

} // namespace

FeedLink::FeedLink(const LinkProfile &profile, const text::Settings &settings, Diagnostics &views, RecordHandler &records,
                   QObject *parent)
    : QObject(parent), m_profile(profile), m_settings(settings), m_views(views), m_records(records)
{
    TimerErro.setObjectName(QStringLiteral("TimerErro"));
    S_Cliente.setObjectName(QStringLiteral("S_Cliente"));
    UDPClient.setObjectName(QStringLiteral("UDPClient"));

    TimerErro.setTimerType(Qt::PreciseTimer);
    TimerErro.setInterval(m_settings.reconnectMs);
    connect(&TimerErro, &QTimer::timeout, this, &FeedLink::TimerErroTimer);

    S_Cliente.setDeadline(kConnectTicks * m_settings.reconnectMs);
    connect(&S_Cliente, &QAbstractSocket::stateChanged, this, &FeedLink::settle);
    connect(&S_Cliente, &QAbstractSocket::connected, this, &FeedLink::S_ClienteConnect);
    connect(&S_Cliente, &QAbstractSocket::disconnected, this, &FeedLink::S_ClienteDisconnect);
    connect(&S_Cliente, &QAbstractSocket::errorOccurred, this, &FeedLink::S_ClienteError);
    connect(&S_Cliente, &QIODevice::readyRead, this, &FeedLink::S_ClienteRead);

    m_tailTimer.setSingleShot(true);
    m_tailTimer.setTimerType(Qt::PreciseTimer);
    m_tailTimer.setInterval(kTailHoldMs);
    connect(&m_tailTimer, &QTimer::timeout, this, [this] { text::guarded([this] { onTailDue(); }); });

    settle(); // the first tick is due as soon as the window's event loop runs
}

FeedLink::~FeedLink()
{
    // Closing the program says nothing to the console.
    S_Cliente.closeSilently();
}

LinkState FeedLink::state() const
{
    if (m_discovering)
        return LinkState::Discovering;
    switch (S_Cliente.state()) {
    case QAbstractSocket::UnconnectedState: return LinkState::WaitingToRetry;
    case QAbstractSocket::ConnectedState:
    case QAbstractSocket::ClosingState: return LinkState::Connected;
    default: return LinkState::Connecting;
    }
}

// Every handler of the link ends here: whatever it did or failed to do, a
// link that waits to retry has its tick.
template <typename Step>
void FeedLink::handle(Step &&step)
{
    text::guarded(std::forward<Step>(step));
    settle();
}

// Every report is made here, so that a wired handler's failure comes out at
// the step that made the report.
template <typename Emit>
void FeedLink::report(Emit &&emitReport)
{
    std::forward<Emit>(emitReport)();
    if (std::exception_ptr failed = std::exchange(m_failed, nullptr))
        std::rethrow_exception(failed);
}

// The one place that arms the reconnect tick: whenever the link waits to
// retry. A tick that is already armed keeps its countdown.
void FeedLink::settle()
{
    if (state() == LinkState::WaitingToRetry && !TimerErro.isActive())
        TimerErro.start();
}

void FeedLink::Ping()
{
    if (discover()) {
        m_feedHost = serverHost;
        report([this] { Q_EMIT discovered(serverHost); });
    } else {
        m_views.appendLog(QStringLiteral("SEM SERVIDOR"));
        report([this] { Q_EMIT discoveryFailed(); });
        settle(); // the next tick tries the feed host it had while discovering again
    }
}

bool FeedLink::discover()
{
    QScopedValueRollback discovering(m_discovering, true);
    serverFound = ServerFound::No;
    m_views.appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(": Ping"));

    if (UDPClient.state() != QAbstractSocket::BoundState)
        UDPClient.bind(QHostAddress::AnyIPv4, 0);
    UDPClient.writeDatagram(QByteArrayLiteral("PING"), QHostAddress(m_settings.discoveryAddress),
                            m_settings.discoveryPort);

    // Every answer restarts the wait and the last one names the console; a
    // responder that never stops cannot hold the window for more than the bound.
    const QDeadlineTimer bound(kDiscoveryWaits * qint64(m_settings.discoveryWaitMs), Qt::PreciseTimer);
    QDeadlineTimer wait(m_settings.discoveryWaitMs, Qt::PreciseTimer);
    while (!bound.hasExpired()) {
        const int left = int(std::min(wait.remainingTime(), bound.remainingTime()));
        if (!UDPClient.hasPendingDatagrams() && !UDPClient.waitForReadyRead(left))
            break;
        const QNetworkDatagram answer = UDPClient.receiveDatagram(kLargestAnswer);
        if (answer.data().isEmpty())
            break;
        serverHost = text::decodeWindows1252(answer.data());
        serverFound = ServerFound::Yes;
        wait.setRemainingTime(m_settings.discoveryWaitMs, Qt::PreciseTimer);
    }
    return serverFound == ServerFound::Yes;
}

void FeedLink::TimerErroTimer()
{
    handle([this] {
        TimerErro.stop();
        report([this] { Q_EMIT reconnectTickStarted(); });
        m_views.appendFeed(QStringLiteral("TimerErro"));
        Ping(); // a failure skips the attempt; the tick is armed again all the same
        if (S_Cliente.state() == QAbstractSocket::UnconnectedState)
            S_Cliente.connectToHost(m_feedHost, m_settings.feedPort);
        report([this] { Q_EMIT reconnectTickEnded(); });
    });
}

void FeedLink::S_ClienteConnect()
{
    handle([this] {
        S_Cliente.write(m_profile.greeting);
        TimerErro.stop();
    });
}

void FeedLink::S_ClienteDisconnect()
{
    handle([this] {
        // What the console sent before it closed still counts.
        takeWaiting();
        flushHeld();
        if (!m_profile.farewellOnClose)
            return;
        if (const auto failed = S_Cliente.sendOnClosedConnection(QByteArrayLiteral("PainelTV:Desconectou"))) {
            m_views.appendFeed(QStringLiteral("S Erro"));
            throw text::Failure(QStringLiteral("Windows socket error: %1 (%2), on API 'send'").arg(failed->text).arg(failed->number));
        }
    });
}

void FeedLink::S_ClienteError(QAbstractSocket::SocketError error)
{
    handle([this, error] {
        // A console that closes the feed is the closing notification's business.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        m_views.appendFeed(QStringLiteral("S Erro"));
        throw text::Failure(QStringLiteral("Asynchronous socket error %1").arg(socketErrorNumber(error)));
    });
}

void FeedLink::S_ClienteRead()
{
    handle([this] { readFeed(); });
}

// While the queue is full the socket is left alone: its small buffer fills,
// Qt stops reading, and TCP holds the console back. The record loop reads on
// as it makes room.
void FeedLink::readFeed()
{
    if (m_queued < kMaxQueued)
        takeWaiting();
}

void FeedLink::takeWaiting()
{
    if (S_Cliente.bytesAvailable() == 0)
        return;
    const QByteArray bytes = S_Cliente.readAll();
    const BlockAssembler::Result result = m_assembler.feed(text::decodeWindows1252(bytes));
    if (result.overflowed)
        m_views.appendFeed(QStringLiteral("Record over %1 bytes without \"@\": handled as it stands")
                               .arg(BlockAssembler::kMaxHeld));
    if (m_assembler.isHolding())
        m_tailTimer.start();
    else
        m_tailTimer.stop();
    enqueue(result.blocks);
}

void FeedLink::onTailDue()
{
    // The rest of the record may be here already, unread.
    if (m_queued >= kMaxQueued)
        m_tailTimer.start();
    else if (S_Cliente.bytesAvailable() > 0)
        takeWaiting();
    else
        flushHeld();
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
    for (const QString &block : blocks)
        m_queued += block.size();
    m_pendingBlocks.append(blocks);
    // Handled from the event loop rather than inside the socket's signal.
    QMetaObject::invokeMethod(this, &FeedLink::drain, Qt::QueuedConnection);
}

void FeedLink::drain()
{
    // The record loop lets events run between records; a block that arrives
    // meanwhile waits for the one in hand to end.
    if (m_draining)
        return;
    {
        QScopedValueRollback busy(m_draining, true);
        text::guarded([this] {
            while (!m_pendingBlocks.isEmpty()) {
                const QString block = m_pendingBlocks.takeFirst();
                m_queued -= block.size();
                handleBlock(block);
                readFeed();
            }
        });
    }
    if (!m_pendingBlocks.isEmpty())
        QMetaObject::invokeMethod(this, &FeedLink::drain, Qt::QueuedConnection);
}

void FeedLink::handleBlock(const QString &block)
{
    // A failure ends the handling of its block; the next block is handled as usual.
    text::guarded([&] {
        const QStringList records = text::splitBy(block, QLatin1Char('@'));
        m_views.showRecords(records);
        QString key, value;
        for (const QString &record : records)
            runRecord(block, record, key, value);
        if (m_profile.loop == RecordLoop::RepeatForBareRecord)
            m_views.appendFeed(block);
    });
}

void FeedLink::runRecord(const QString &block, const QString &record, QString &key, QString &value)
{
    report([this] { Q_EMIT recordArrived(); });
    QCoreApplication::processEvents();
    m_records.recordPrelude();
    const QStringList pieces = text::splitBy(record, QLatin1Char(':'));
    m_views.showPieces(pieces);
    const bool keyValue = pieces.size() >= 2;
    if (keyValue) {
        key = pieces.at(0);
        value = pieces.at(1);
    }
    if (!keyValue && m_profile.loop == RecordLoop::KeyValueOnly)
        return;
    m_views.appendFeed(block);
    m_records.dispatch(key, value);
}

} // namespace zev::link
