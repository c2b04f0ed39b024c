/*
 * Runs jobs one at a time on a thread of its own while the caller waits on m_done in slices of at
 * most kSliceMs. After each slice the caller checks the thread's processor time to tell whether it
 * is working or silent. run hands a job over under m_lock, and loop runs it and counts it in
 * m_ended; matching that count against the job's ticket tells run that its own job has ended.
 * After a job is given up, m_recovering keeps run out until loop has called tryToRecover and the
 * recover hook reports no trouble.
 */
#include "core/data/sqlthread.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <pthread.h>

namespace zev::data {

namespace {

// If atStart takes longer than this, the constructor stops waiting and goes on all the same.
constexpr int kStartMs = 10000;
// A job is looked at this often; it made headway when the thread spent at
// least this much processor time meanwhile (waiting for the server it spends
// none).
constexpr int kSliceMs = 50;
// That is 0.2 ms of processor time within a 50 ms slice.
constexpr qint64 kHeadwayNs = 200000;

} // namespace

SqlThread::SqlThread(Hooks hooks, int pauseMs) : m_hooks(std::move(hooks)), m_pauseMs(pauseMs)
{
    m_thread.reset(QThread::create([this] { loop(); }));
    m_thread->setObjectName(QStringLiteral("database"));
    m_thread->start();
    // What atStart sets up is in place before the caller goes on, and atEnd
    // takes it down while the destructor waits: the database driver keeps
    // process-wide counts that no lock guards.
    QMutexLocker lock(&m_lock);
    const QDeadlineTimer deadline(kStartMs);
    // The loop ends once m_started is set or the deadline passes, since a timed-out wait returns
    // false; a wake-up for any other reason checks m_started again.
    while (!m_started && m_done.wait(&m_lock, deadline)) {
    }
}

SqlThread::~SqlThread()
{
    {
        QMutexLocker lock(&m_lock);
        m_quit = true;
        m_wake.wakeAll();
    }
    // Because loop exits only when no job is pending, a job handed over before m_quit was set
    // still runs before the thread ends.
    m_thread->wait();
}

bool SqlThread::ready() const
{
    QMutexLocker lock(&m_lock);
    return !m_recovering;
}

QString SqlThread::trouble() const
{
    QMutexLocker lock(&m_lock);
    return m_trouble;
}

SqlThread::Waited SqlThread::run(std::function<void()> job, Patience patience)
{
    QMutexLocker lock(&m_lock);
    Q_ASSERT(!m_recovering && !m_job);
    m_job = std::move(job);
    // Jobs end in the order they were given, so m_ended reaching this ticket means this very job
    // has finished.
    const quint64 ticket = ++m_given;
    m_wake.wakeAll();
    const QDeadlineTimer most(patience.mostMs);
    Waited waited{false, 0};
    qint64 silent = 0;
    qint64 work = workNs();
    QElapsedTimer slice;
    for (;;) {
        slice.start();
        // Near the end of mostMs the wait shortens so the deadline is not overrun by a whole
        // slice.
        m_done.wait(&m_lock, QDeadlineTimer(qMin<qint64>(kSliceMs, most.remainingTime())));
        const qint64 worked = workNs();
        // For example, a slice that used only 0.1 ms of processor time adds its 50 ms to silent
        // and to idleMs; with silentMs 800, sixteen such slices in a row give the job up, while a
        // single busy slice resets silent to 0.
        if (worked - std::exchange(work, worked) < kHeadwayNs) {
            silent += slice.elapsed();
            waited.idleMs += slice.elapsed();
        } else {
            silent = 0;
        }
        waited.ended = m_ended >= ticket;
        if (waited.ended)
            return waited;
        if (silent >= patience.silentMs || most.hasExpired())
            break;
    }
    // The job keeps running; when it ends, loop sees m_recovering and starts the recovery tries,
    // and ready stays false until one of them succeeds.
    m_recovering = true;
    m_trouble = silent >= patience.silentMs ? QStringLiteral("no answer within %1 ms").arg(patience.silentMs)
                                            : QStringLiteral("answer not complete within %1 ms").arg(patience.mostMs);
    return waited;
}

qint64 SqlThread::workNs() const
{
    timespec spent{};
    return clock_gettime(m_workClock, &spent) == 0 ? qint64(spent.tv_sec) * 1000000000 + spent.tv_nsec : 0;
}

void SqlThread::loop()
{
    {
        QMutexLocker lock(&m_lock);
        // The clock is set under the lock before m_started is published, so workNs never reads it
        // unset while run waits.
        pthread_getcpuclockid(pthread_self(), &m_workClock);
    }
    if (m_hooks.atStart)
        m_hooks.atStart();
    QMutexLocker lock(&m_lock);
    m_started = true;
    m_done.wakeAll();
    while (!m_quit || m_job) {
        if (m_job) {
            // The lock is released for the job, so the caller can wake on its slices and read the
            // thread's processor time meanwhile.
            const std::function<void()> job = std::exchange(m_job, {});
            lock.unlock();
            job();
            lock.relock();
            ++m_ended;
            m_done.wakeAll();
        } else if (m_recovering) {
            tryToRecover(lock);
        } else {
            m_wake.wait(&m_lock);
        }
    }
    lock.unlock();
    if (m_hooks.atEnd)
        m_hooks.atEnd();
}

void SqlThread::tryToRecover(QMutexLocker<QMutex> &lock)
{
    // The lock is dropped while recover runs, so ready and trouble answer at once instead of
    // waiting on a blocked server.
    lock.unlock();
    const QString trouble = m_hooks.recover ? m_hooks.recover() : QString();
    lock.relock();
    m_trouble = trouble;
    m_recovering = !trouble.isEmpty();
    // The destructor's wakeAll cuts this pause short, and once m_quit is set the pause is skipped.
    if (m_recovering && !m_quit)
        m_wake.wait(&m_lock, QDeadlineTimer(m_pauseMs));
}

} // namespace zev::data
