#include "tools/console-sim/scriptrecorder.h"

#include "core/link/feedsocket.h"

#include <QNetworkDatagram>

namespace zev::sim {

ScriptRecorder::ScriptRecorder(const Options& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_feed(std::make_unique<link::FeedSocket>())
{
    m_discoveryWait.setSingleShot(true);
    m_retry.setSingleShot(true);
    connect(&m_discoveryWait, &QTimer::timeout, this, [this] {
        Q_EMIT consoleNotFound();
        m_retry.start(m_options.retryMs);
    });
    connect(&m_retry, &QTimer::timeout, this, &ScriptRecorder::discover);
    connect(&m_discovery, &QUdpSocket::readyRead, this, &ScriptRecorder::readAnswers);

    connect(m_feed.get(), &QAbstractSocket::connected, this, [this] {
        m_feed->write(m_options.greeting);
        Q_EMIT connected(m_feed->peerName());
    });
    connect(m_feed.get(), &QIODevice::readyRead, this, &ScriptRecorder::readFeed);
    connect(m_feed.get(), &QAbstractSocket::errorOccurred, this, [this] {
        // A connection that never came up ends here; one that did ends in disconnected().
        if (m_feed->state() != QAbstractSocket::ConnectedState && !m_retry.isActive())
            m_retry.start(m_options.retryMs);
    });
    connect(m_feed.get(), &QAbstractSocket::disconnected, this, &ScriptRecorder::connectionEnded);
}

ScriptRecorder::~ScriptRecorder()
{
    stop();
}

void ScriptRecorder::start()
{
    m_sinceLastStep.start();
    discover();
}

void ScriptRecorder::stop()
{
    m_retry.stop();
    m_discoveryWait.stop();
    m_discovery.close();
    m_feed->disconnect(this);
    m_feed->closeSilently();
}

const QList<Step>& ScriptRecorder::steps() const
{
    return m_steps;
}

void ScriptRecorder::discover()
{
    if (m_discovery.state() != QAbstractSocket::BoundState)
        m_discovery.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    m_discovery.writeDatagram(QByteArrayLiteral("PING"), m_options.discoveryAddress, m_options.discoveryPort);
    m_discoveryWait.start(m_options.discoveryWaitMs);
}

void ScriptRecorder::readAnswers()
{
    QString host;
    while (m_discovery.hasPendingDatagrams()) {
        const QNetworkDatagram answer = m_discovery.receiveDatagram();
        if (!answer.data().isEmpty())
            host = QString::fromLatin1(answer.data());
    }
    // The first answer will do: a recording wants the feed, not the last word on the host.
    if (host.isEmpty() || !m_discoveryWait.isActive())
        return;
    m_discoveryWait.stop();
    connectFeed(host);
}

void ScriptRecorder::connectFeed(const QString& host)
{
    m_feed->connectToHost(host, m_options.feedPort);
}

void ScriptRecorder::readFeed()
{
    const QByteArray block = m_feed->readAll();
    if (!block.isEmpty())
        record(Step::send(block));
}

void ScriptRecorder::connectionEnded()
{
    readFeed();
    // Qt reports a reset as an end of stream. The goodbye tells them apart: it goes out on a
    // connection that the console closed, and fails on one that it reset.
    const bool reset = m_feed->sendOnClosedConnection(m_options.farewell).has_value();
    record(Step::of(reset ? Step::Kind::Reset : Step::Kind::Close));
    m_retry.start(m_options.retryMs);
}

void ScriptRecorder::record(const Step& step)
{
    const int pause = int(m_sinceLastStep.restart());
    if (pause > 0) {
        m_steps.append(Step::wait(pause));
        Q_EMIT stepRecorded(m_steps.last());
    }
    m_steps.append(step);
    Q_EMIT stepRecorded(step);
}

} // namespace zev::sim
