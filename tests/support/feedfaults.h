#pragma once
// Consoles that overwhelm a screen, and what a suite reads of the screen's
// process meanwhile. The consoles run on threads of their own, so that the
// screen's thread stays free to be overwhelmed:
//  - FloodingFeed takes one feed connection and writes records into it as
//    fast as TCP lets it, for a while, then a last block, then closes;
//  - EndlessDiscovery answers discovery again and again, every few
//    milliseconds, without being asked.
// Plain sockets with short polls, so that both stop promptly however the
// screen behaves. Loopback only.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace feedfaults {

inline sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

inline quint16 localPort(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    return ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0 ? ntohs(address.sin_port) : 0;
}

// Waits up to 50 ms for the descriptor; false when it is not ready.
inline bool ready(int fd, short events)
{
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, 50) > 0;
}

// Resident memory of this process in KiB, -1 when unknown.
inline long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// How many descriptors of this process refer to the socket that `fd` refers
// to now: a connection that is gone must leave none behind.
class SocketDescriptors
{
public:
    explicit SocketDescriptors(int fd) : m_socket(target(QByteArray::number(fd))) {}
    int count() const
    {
        int n = 0;
        const QStringList names = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            n += !m_socket.isEmpty() && target(name.toLatin1()) == m_socket;
        return n;
    }

private:
    static QByteArray target(const QByteArray &fd)
    {
        char buffer[64];
        const QByteArray link = "/proc/self/fd/" + fd;
        const ssize_t size = ::readlink(link.constData(), buffer, sizeof buffer);
        return size > 0 ? QByteArray(buffer, size) : QByteArray();
    }
    QByteArray m_socket; // "socket:[inode]"
};

class FloodingFeed
{
public:
    using Record = std::function<QByteArray(qint64 n)>; // the n-th record, "@" included
    // Held back, a screen takes a few megabytes at most; one that reads
    // everything is not let to fill the machine's memory.
    static constexpr qint64 kMostBytes = 256 * 1024 * 1024;

    // Listens on `port` of loopback (0: a free one). Its send buffer is small,
    // as a console's is, so what it has sent is about what the screen took.
    FloodingFeed(Record record, std::chrono::milliseconds duration, QByteArray last, quint16 port = 0)
        : m_record(std::move(record)), m_duration(duration), m_last(std::move(last))
    {
        const sockaddr_in address = loopback(port);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_listener, 1) == 0) {
            m_port = localPort(m_listener);
            m_thread = std::thread([this] { run(); });
        }
    }
    ~FloodingFeed()
    {
        m_abort = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    FloodingFeed(const FloodingFeed &) = delete;
    FloodingFeed &operator=(const FloodingFeed &) = delete;

    quint16 port() const { return m_port; }
    bool connected() const { return m_connected; }
    bool finished() const { return m_finished; }
    qint64 recordsSent() const { return m_records; } // whole records, the last block not counted

private:
    void run()
    {
        int connection = -1;
        while (!m_abort && connection < 0)
            if (ready(m_listener, POLLIN))
                connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            return;
        ::close(m_listener); // one screen; the port is free again for the console
        m_listener = -1;
        const int small = 64 * 1024;
        ::setsockopt(connection, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        m_connected = true;
        const auto end = std::chrono::steady_clock::now() + m_duration;
        QByteArray chunk;
        for (qint64 n = 0, bytes = 0; std::chrono::steady_clock::now() < end && bytes < kMostBytes;) {
            chunk.clear();
            const qint64 first = n;
            while (chunk.size() < 16 * 1024)
                chunk += m_record(n++);
            if (!sendAll(connection, chunk))
                break;
            bytes += chunk.size();
            m_records += n - first;
        }
        sendAll(connection, m_last);
        // An orderly close: what the screen sent is read first, or the system
        // would reset the connection and throw away what the screen has not
        // read yet.
        char discard[256];
        while (::recv(connection, discard, sizeof discard, MSG_DONTWAIT) > 0) {
        }
        ::close(connection);
        m_finished = true;
    }

    bool sendAll(int fd, const QByteArray &bytes)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            if (m_abort)
                return false;
            if (!ready(fd, POLLOUT))
                continue;
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            sent += qMax<ssize_t>(n, 0);
        }
        return true;
    }

    Record m_record;
    std::chrono::milliseconds m_duration;
    QByteArray m_last;
    int m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    quint16 m_port = 0;
    std::atomic<bool> m_abort{false}, m_connected{false}, m_finished{false};
    std::atomic<qint64> m_records{0};
    std::thread m_thread;
};

// Resident memory of this process, sampled on a thread of its own (the
// screen's thread may be busy for long stretches).
class MemorySampler
{
public:
    explicit MemorySampler(std::chrono::milliseconds every)
        : m_thread([this, every] {
              while (!m_stop) {
                  m_kib.push_back(residentKib());
                  std::this_thread::sleep_for(every);
              }
          })
    {
    }
    ~MemorySampler() { stop(); }
    MemorySampler(const MemorySampler &) = delete;
    MemorySampler &operator=(const MemorySampler &) = delete;

    // Ends the sampling; the samples in KiB, in order.
    std::vector<long> stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_kib;
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<long> m_kib; // the sampling thread's until it has ended
    std::thread m_thread; // last: starts once everything above is set
};

class EndlessDiscovery
{
public:
    // Answers `host` to the screen's discovery port every `every`, unasked,
    // for at most `lifetime` (so that a screen that never stops listening
    // still gets its thread back).
    EndlessDiscovery(quint16 screenPort, QByteArray host, std::chrono::milliseconds every,
                     std::chrono::milliseconds lifetime)
        : m_screen(loopback(screenPort)), m_host(std::move(host)), m_every(every), m_lifetime(lifetime),
          m_thread([this] { run(); })
    {
    }
    ~EndlessDiscovery()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }
    EndlessDiscovery(const EndlessDiscovery &) = delete;
    EndlessDiscovery &operator=(const EndlessDiscovery &) = delete;

    int answers() const { return m_answers; }

private:
    void run()
    {
        const auto end = std::chrono::steady_clock::now() + m_lifetime;
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            ::sendto(m_socket, m_host.constData(), size_t(m_host.size()), 0,
                     reinterpret_cast<const sockaddr *>(&m_screen), sizeof m_screen);
            ++m_answers;
            std::this_thread::sleep_for(m_every);
        }
    }

    const sockaddr_in m_screen;
    const QByteArray m_host;
    const std::chrono::milliseconds m_every, m_lifetime;
    const int m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_answers{0};
    std::thread m_thread; // last: starts once everything above is set
};

} // namespace feedfaults
