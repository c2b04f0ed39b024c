#include "sqlthread.h"

#include <QDeadlineTimer>
#include <QThread>

namespace zev {

namespace {

constexpr int kStartMs = 10000;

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

bool SqlThread::run(std::function<void()> job, int waitMs)
{
    QMutexLocker lock(&m_lock);
    Q_ASSERT(!m_recovering && !m_job);
    m_job = std::move(job);
    const quint64 ticket = ++m_given;
    m_wake.wakeAll();
    const QDeadlineTimer deadline(waitMs);
    while (m_ended < ticket && m_done.wait(&m_lock, deadline)) {
    }
    if (m_ended >= ticket)
        return true;
    m_recovering = true;
    m_trouble = QStringLiteral("no answer within %1 ms").arg(waitMs);
    return false;
}

void SqlThread::loop()
{
    if (m_hooks.atStart)
        m_hooks.atStart();
    QMutexLocker lock(&m_lock);
    m_started = true;
    m_done.wakeAll();
    while (!m_quit || m_job) {
        if (m_job) {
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
    lock.unlock();
    const QString trouble = m_hooks.recover ? m_hooks.recover() : QString();
    lock.relock();
    m_trouble = trouble;
    m_recovering = !trouble.isEmpty();
    if (m_recovering && !m_quit)
        m_wake.wait(&m_lock, QDeadlineTimer(m_pauseMs));
}

} // namespace zev
