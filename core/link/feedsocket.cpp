#include "core/link/feedsocket.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zev::link {

FeedSocket::FeedSocket(QObject *parent) : QTcpSocket(parent)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &FeedSocket::giveUp);
    connect(this, &QAbstractSocket::stateChanged, this, &FeedSocket::onStateChanged);
    // Before any handler of the owner sees the connection.
    connect(this, &QAbstractSocket::connected, this, &FeedSocket::onConnected);
    setReadBufferSize(kReadAhead);
}

FeedSocket::~FeedSocket()
{
    closeSilently();
}

void FeedSocket::onStateChanged(SocketState state)
{
    if (state == HostLookupState || state == ConnectingState || state == ClosingState)
        m_deadline.start();
    else
        m_deadline.stop();
    // The owner's closing handler may still say goodbye on the duplicate;
    // once the event is over it goes, farewell or not.
    if (state == UnconnectedState)
        QMetaObject::invokeMethod(this, [this] {
            if (this->state() != ConnectedState && this->state() != ClosingState)
                releaseDuplicate();
        }, Qt::QueuedConnection);
}

void FeedSocket::giveUp()
{
    // Aborting reports nothing by itself: without the error the owner would
    // never hear that the attempt is over.
    abort();
    setSocketError(SocketTimeoutError);
    setErrorString(tr("Connection timed out"));
    Q_EMIT errorOccurred(SocketTimeoutError);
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
    // Left to itself the system lets megabytes pile up unread, and all of it
    // would have to play out before the console's next run shows.
    setSocketOption(ReceiveBufferSizeSocketOption, kKernelReceiveBuffer);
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
    m_deadline.stop();
    releaseDuplicate();
}

void FeedSocket::releaseDuplicate()
{
    if (m_duplicate >= 0)
        ::close(m_duplicate);
    m_duplicate = -1;
}

} // namespace zev::link
