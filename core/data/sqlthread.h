#pragma once
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <ctime>
#include <functional>
#include <memory>

class QThread;

namespace zev::data {

// The thread on which the database client library blocks, so that the window
// thread waits for it no longer than the server keeps silent. It takes one job
// at a time. The caller waits while the job makes headway (the thread is at
// work, receiving a large row say), and gives it up after silentMs without
// any, or after mostMs in all. A job given up runs on and its result goes
// unused; once it has ended, the thread tries `recover` again and again, with
// a pause between tries, until the server answers. Meanwhile it is not ready
// and takes no job, so nothing queues up behind a server that does not answer.
class SqlThread
{
public:
    struct Hooks
    {
        std::function<void()> atStart;   // on the thread, first, while the constructor waits
        std::function<QString()> recover; // why the server still does not answer; empty once it does
        std::function<void()> atEnd;     // on the thread, last
    };

    explicit SqlThread(Hooks hooks, int pauseMs = 500);
    // Waits for a job or a try still running; the client library's own
    // time-outs end those.
    ~SqlThread();
    SqlThread(const SqlThread &) = delete;
    SqlThread &operator=(const SqlThread &) = delete;

    struct Patience
    {
        int silentMs;
        int mostMs;
    };
    struct Waited
    {
        bool ended;    // false: given up
        qint64 idleMs; // of the wait, the time the thread made no headway
    };

    bool ready() const;
    QString trouble() const; // why it is not ready
    // Runs `job` on the thread; call only when ready.
    Waited run(std::function<void()> job, Patience patience);

private:
    void loop();
    void tryToRecover(QMutexLocker<QMutex> &lock);
    qint64 workNs() const; // the thread's processor time so far

    const Hooks m_hooks;
    const int m_pauseMs;
    mutable QMutex m_lock;
    QWaitCondition m_wake; // to the thread
    QWaitCondition m_done; // to the caller
    std::function<void()> m_job;
    quint64 m_given = 0;
    quint64 m_ended = 0;
    bool m_started = false;
    bool m_recovering = false;
    bool m_quit = false;
    QString m_trouble;
    clockid_t m_workClock{};
    std::unique_ptr<QThread> m_thread;
};

} // namespace zev::data
