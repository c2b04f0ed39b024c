#include "feedsocket.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zev {

FeedSocket::FeedSocket(QObject *parent) : QTcpSocket(parent)
{
    m_connectWatchdog.setSingleShot(true);
    m_connectWatchdog.setInterval(kConnectTimeoutMs);
    connect(&m_connectWatchdog, &QTimer::timeout, this, [this] {
        if (state() == HostLookupState || state() == ConnectingState)
            abort(); // reported as an error by Qt, which re-arms the reconnect tick
    });
    connect(this, &QAbstractSocket::stateChanged, this, [this](SocketState s) {
        if (s == HostLookupState || s == ConnectingState)
            m_connectWatchdog.start();
        else
            m_connectWatchdog.stop();
    });
    // Before any handler of the owner sees the connection.
    connect(this, &QAbstractSocket::connected, this, &FeedSocket::onConnected);
    // The read buffer is drained at every notification; this only caps what a
    // flood could pile up between two of them.
    setReadBufferSize(4 * 1024 * 1024);
}

FeedSocket::~FeedSocket()
{
    closeSilently();
}

void FeedSocket::onConnected()
{
    const int fd = int(socketDescriptor());
    if (fd < 0)
        return;
    const int on = 1, idle = 10, interval = 3, count = 3;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    releaseDuplicate();
    m_duplicate = ::dup(fd);
}

std::optional<FeedSocket::SendError> FeedSocket::sendOnClosedConnection(const QByteArray &bytes)
{
    std::optional<SendError> failure;
    if (m_duplicate < 0) {
        failure = SendError{QString::fromLocal8Bit(std::strerror(EBADF)), EBADF};
    } else if (::send(m_duplicate, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
        const int error = errno;
        failure = SendError{QString::fromLocal8Bit(std::strerror(error)), error};
    }
    releaseDuplicate();
    return failure;
}

void FeedSocket::closeSilently()
{
    blockSignals(true);
    abort();
    blockSignals(false);
    releaseDuplicate();
}

void FeedSocket::releaseDuplicate()
{
    if (m_duplicate >= 0)
        ::close(m_duplicate);
    m_duplicate = -1;
}

} // namespace zev
