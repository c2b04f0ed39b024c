#pragma once
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace zev::link {

// The feed connection: a non-blocking TCP client that also
// - notices a console that vanished without closing (short keep-alive probes),
// - gives up on a look-up, connect or close that hangs, and reports it as a
//   time-out error, as Qt reports its own errors,
// - reads no more than a small buffer ahead of its owner, so that a console
//   sending faster than the owner handles is held back by TCP,
// - can still say goodbye when the console closes its side: Qt drops its own
//   descriptor on end-of-stream, so a duplicate is kept for that last write
//   and released once the connection is gone.
class FeedSocket : public QTcpSocket
{
    Q_OBJECT
public:
    static constexpr qint64 kReadAhead = 64 * 1024;
    static constexpr int kKernelReceiveBuffer = 256 * 1024;

    explicit FeedSocket(QObject *parent = nullptr);
    ~FeedSocket() override;

    // How long a look-up, connect or close may take.
    void setDeadline(int ms) { m_deadline.setInterval(ms); }

    // Writes on the connection that the peer has just closed; nothing on
    // success, else the system's error text and number.
    struct SendError { QString text; int number = 0; };
    std::optional<SendError> sendOnClosedConnection(const QByteArray &bytes);

    // Close without any notification or goodbye (program end).
    void closeSilently();

private:
    void onStateChanged(SocketState state);
    void onConnected();
    void giveUp();
    void releaseDuplicate();

    int m_duplicate = -1;
    QTimer m_deadline;
};

} // namespace zev::link
