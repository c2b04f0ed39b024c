/*
 * Simulates the console's network side: a UDP socket answers PING datagrams and a TCP server
 * accepts screens into m_connections, whose entries are never removed, so an entry's index stays
 * the connection's number. Each entry holds a QPointer to its socket, set to null by dropClient()
 * when the connection ends, and every byte that screen sent. send(), halfClose(), closeAll() and
 * reset() act only on entries whose socket is still set. listenAgain() reuses the address and port
 * that a successful start() remembered.
 */
#include "tools/console/consoleserver.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <sys/socket.h>

#include <utility>

namespace {

const QByteArray kPing = QByteArrayLiteral("PING");

} // namespace

ConsoleServer::ConsoleServer(QObject* parent)
    : QObject(parent)
    , m_discovery(new QUdpSocket(this))
    , m_feed(new QTcpServer(this))
{
    connect(m_discovery, &QUdpSocket::readyRead, this, &ConsoleServer::readDiscovery);
    connect(m_feed, &QTcpServer::newConnection, this, &ConsoleServer::acceptClients);
}

ConsoleServer::~ConsoleServer()
{
    // The sockets are children of the server object and would otherwise report their
    // disconnection while this object is already half torn down.
    for (Connection& c : m_connections) {
        if (c.socket) {
            c.socket->disconnect(this);
            delete c.socket;
        }
    }
}

bool ConsoleServer::start(const QHostAddress& address, quint16 discoveryPort, quint16 feedPort)
{
    // Closing both first lets start() be called again on a running server.
    m_discovery->close();
    m_feed->close();
    m_error.clear();
    m_address = address;

    if (!m_discovery->bind(address, discoveryPort)) {
        m_error = QStringLiteral("discovery: %1").arg(m_discovery->errorString());
        return false;
    }
    if (!m_feed->listen(address, feedPort)) {
        m_error = QStringLiteral("feed: %1").arg(m_feed->errorString());
        // Discovery is closed again so that a failed feed leaves nothing bound.
        m_discovery->close();
        return false;
    }
    // The real port when feedPort was 0, kept so that listenAgain() binds the same one after
    // stopListening().
    m_feedPort = m_feed->serverPort();
    return true;
}

QString ConsoleServer::errorString() const
{
    return m_error;
}

QHostAddress ConsoleServer::address() const
{
    return m_address;
}

quint16 ConsoleServer::discoveryPort() const
{
    return m_discovery->localPort();
}

quint16 ConsoleServer::feedPort() const
{
    return m_feedPort;
}

void ConsoleServer::setAnswers(const QList<QByteArray>& answers)
{
    m_answers = answers;
}

QList<QByteArray> ConsoleServer::answers() const
{
    return m_answers;
}

int ConsoleServer::pings() const
{
    return m_pings;
}

void ConsoleServer::readDiscovery()
{
    while (m_discovery->hasPendingDatagrams()) {
        const QNetworkDatagram request = m_discovery->receiveDatagram();
        if (request.senderAddress().isNull())
            break; // a failed read; the notifier calls again if anything is left
        if (request.data() != kPing)
            continue;
        ++m_pings;
        // Each answer goes as its own datagram, in list order; with an empty list the ping is
        // still counted and pinged() still emitted.
        for (const QByteArray& answer : std::as_const(m_answers))
            m_discovery->writeDatagram(answer, request.senderAddress(), quint16(request.senderPort()));
        Q_EMIT pinged();
    }
}

bool ConsoleServer::isListening() const
{
    return m_feed->isListening();
}

void ConsoleServer::stopListening()
{
    m_feed->close();
}

bool ConsoleServer::listenAgain()
{
    if (m_feed->isListening())
        return true;
    if (!m_feed->listen(m_address, m_feedPort)) {
        m_error = QStringLiteral("feed: %1").arg(m_feed->errorString());
        return false;
    }
    return true;
}

int ConsoleServer::connectionCount() const
{
    return int(m_connections.size());
}

int ConsoleServer::clientCount() const
{
    int open = 0;
    for (const Connection& c : m_connections)
        open += c.socket ? 1 : 0;
    return open;
}

QByteArray ConsoleServer::received(int connection) const
{
    // Out-of-range numbers, negative ones included, give an empty array rather than failing.
    if (connection < 0 || connection >= connectionCount())
        return {};
    return m_connections[size_t(connection)].received;
}

QByteArray ConsoleServer::receivedAll() const
{
    QByteArray all;
    for (const Connection& c : m_connections)
        all += c.received;
    return all;
}

void ConsoleServer::send(const QByteArray& block)
{
    for (Connection& c : m_connections) {
        if (!c.socket)
            continue;
        c.socket->write(block);
        // Out now, as one piece, so the screen meets the block the way it was sent.
        c.socket->flush();
    }
}

void ConsoleServer::halfClose()
{
    for (Connection& c : m_connections) {
        if (!c.socket)
            continue;
        // Flushing before the shutdown puts buffered bytes on the wire ahead of the end of stream.
        c.socket->flush();
        // Qt has no half close; the socket stays open for reading underneath it.
        ::shutdown(int(c.socket->socketDescriptor()), SHUT_WR);
    }
}

void ConsoleServer::closeAll()
{
    for (Connection& c : m_connections) {
        if (!c.socket)
            continue;
        // Copied because dropClient() sets c.socket to null; the socket object survives close()
        // since it is only deleted later.
        QTcpSocket* socket = c.socket;
        socket->flush();
        // Dropping before close() reads what is left, emits clientDisconnected once and cuts the
        // socket's signals, so close() does not report the end a second time.
        dropClient(socket);
        socket->close();
    }
}

void ConsoleServer::reset()
{
    for (Connection& c : m_connections) {
        if (!c.socket)
            continue;
        QTcpSocket* socket = c.socket;
        // Lingering for zero seconds turns the close into a reset.
        const struct linger noLinger { 1, 0 };
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
        // Same order as in closeAll(): the last bytes are read and the socket's signals cut before
        // abort() sends the reset.
        dropClient(socket);
        socket->abort();
    }
}

void ConsoleServer::acceptClients()
{
    while (QTcpSocket* socket = m_feed->nextPendingConnection()) {
        // push_back may move the entries, so the lambdas capture the socket and look the entry up
        // again instead of holding a Connection pointer.
        m_connections.push_back({socket, {}});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readClient(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropClient(socket); });
        Q_EMIT clientConnected(connectionCount() - 1);
        // Bytes that came with the connection have no readyRead of their own.
        if (socket->bytesAvailable() > 0)
            readClient(socket);
    }
}

void ConsoleServer::readClient(QTcpSocket* socket)
{
    Connection* c = find(socket);
    // Null when the connection was already dropped, for example by a readyRead queued behind its
    // end.
    if (!c || socket->bytesAvailable() <= 0)
        return;
    const QByteArray bytes = socket->readAll();
    c->received += bytes;
    Q_EMIT dataReceived(indexOf(c), bytes);
}

void ConsoleServer::dropClient(QTcpSocket* socket)
{
    Connection* c = find(socket);
    if (!c)
        return;
    // Reads what is still buffered, such as a farewell, before the socket is let go.
    if (socket->isReadable())
        readClient(socket);
    c->socket = nullptr;
    socket->disconnect(this);
    // deleteLater, since this can run from the socket's own disconnected signal.
    socket->deleteLater();
    Q_EMIT clientDisconnected(indexOf(c));
}

ConsoleServer::Connection* ConsoleServer::find(QTcpSocket* socket)
{
    for (Connection& c : m_connections) {
        if (c.socket == socket)
            return &c;
    }
    return nullptr;
}

int ConsoleServer::indexOf(const Connection* c) const
{
    // The pointer difference is the index; valid only while c points into the vector as it is now.
    return int(c - m_connections.data());
}
