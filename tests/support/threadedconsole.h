#pragma once
#include "tools/console/consoleserver.h"

#include <QThread>
#include <memory>

// The console double on a thread of its own: discovery holds the screen's
// thread while it waits for answers, as on air, so the console must answer
// from elsewhere. Every call runs on the console's thread and waits for it.
class ThreadedConsole
{
public:
    ThreadedConsole()
    {
        m_thread.start();
        m_server = new ConsoleServer;
        m_server->moveToThread(&m_thread);
    }
    ~ThreadedConsole()
    {
        call([](ConsoleServer &server) { delete &server; });
        m_thread.quit();
        m_thread.wait();
    }
    ThreadedConsole(const ThreadedConsole &) = delete;
    ThreadedConsole &operator=(const ThreadedConsole &) = delete;

    template <typename F>
    auto call(F &&f) -> decltype(f(std::declval<ConsoleServer &>()))
    {
        using Result = decltype(f(std::declval<ConsoleServer &>()));
        if constexpr (std::is_void_v<Result>) {
            QMetaObject::invokeMethod(m_server, [&] { f(*m_server); }, Qt::BlockingQueuedConnection);
        } else {
            Result result{};
            QMetaObject::invokeMethod(m_server, [&] { result = f(*m_server); }, Qt::BlockingQueuedConnection);
            return result;
        }
    }

    // The calls the suites use most.
    bool start() { return call([](ConsoleServer &s) { return s.start(); }); }
    quint16 discoveryPort() { return call([](ConsoleServer &s) { return s.discoveryPort(); }); }
    quint16 feedPort() { return call([](ConsoleServer &s) { return s.feedPort(); }); }
    void setAnswers(const QList<QByteArray> &answers) { call([&](ConsoleServer &s) { s.setAnswers(answers); }); }
    int pings() { return call([](ConsoleServer &s) { return s.pings(); }); }
    int clientCount() { return call([](ConsoleServer &s) { return s.clientCount(); }); }
    int connectionCount() { return call([](ConsoleServer &s) { return s.connectionCount(); }); }
    QByteArray received(int connection) { return call([=](ConsoleServer &s) { return s.received(connection); }); }
    void send(const QByteArray &block) { call([&](ConsoleServer &s) { s.send(block); }); }
    void halfClose() { call([](ConsoleServer &s) { s.halfClose(); }); }
    void closeAll() { call([](ConsoleServer &s) { s.closeAll(); }); }
    void reset() { call([](ConsoleServer &s) { s.reset(); }); }
    void stopListening() { call([](ConsoleServer &s) { s.stopListening(); }); }
    bool listenAgain() { return call([](ConsoleServer &s) { return s.listenAgain(); }); }

    // The console PC switched off: the server goes with its connections and
    // nothing answers until startAgain() brings up a new one on the same
    // address and ports, with no discovery answers yet.
    void kill()
    {
        call([this](ConsoleServer &old) {
            m_address = old.address();
            m_discoveryPort = old.discoveryPort();
            m_feedPort = old.feedPort();
            delete &old;
            m_server = new ConsoleServer; // made on this thread, so it lives here
        });
    }
    bool startAgain()
    {
        return call([this](ConsoleServer &s) { return s.start(m_address, m_discoveryPort, m_feedPort); });
    }

private:
    QThread m_thread;
    ConsoleServer *m_server;
    QHostAddress m_address;
    quint16 m_discoveryPort = 0;
    quint16 m_feedPort = 0;
};
