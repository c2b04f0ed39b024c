#pragma once
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QThread;

namespace zev {

// The thread on which the database client library blocks, so that the window
// thread waits for it no longer than a deadline. It takes one job at a time.
// A job that misses its deadline runs on and its result goes unused; once it
// has ended, the thread tries `recover` again and again, with a pause between
// tries, until the server answers. Meanwhile it is not ready and takes no
// job, so nothing queues up behind a server that does not answer.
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

    bool ready() const;
    QString trouble() const; // why it is not ready
    // Runs `job` on the thread (call only when ready); false when it has not
    // ended within waitMs.
    bool run(std::function<void()> job, int waitMs);

private:
    void loop();
    void tryToRecover(QMutexLocker<QMutex> &lock);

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
    std::unique_ptr<QThread> m_thread;
};

} // namespace zev
