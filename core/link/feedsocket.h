#pragma once
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace zev {

// The feed connection: a non-blocking TCP client that also
// - notices a console that vanished without closing (short keep-alive probes),
// - gives up on a connection attempt that hangs, so the reconnect tick retries,
// - can still say goodbye when the console closes its side: Qt drops its own
//   descriptor on end-of-stream, so a duplicate is kept for that last write.
class FeedSocket : public QTcpSocket
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 10000;

    explicit FeedSocket(QObject *parent = nullptr);
    ~FeedSocket() override;

    // Writes on the connection that the peer has just closed; nothing on
    // success, else the system's error text and number.
    struct SendError { QString text; int number = 0; };
    std::optional<SendError> sendOnClosedConnection(const QByteArray &bytes);

    // Close without any notification or goodbye (program end).
    void closeSilently();

private:
    void onConnected();
    void releaseDuplicate();

    int m_duplicate = -1;
    QTimer m_connectWatchdog;
};

} // namespace zev
