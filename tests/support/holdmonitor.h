#pragma once
// How long the window thread was held: a timer that asks to tick every 10 ms
// notes when it does, and a longer gap is time the thread spent on something
// else (a database call, a tick, a repaint). Create it on the window thread.
//
//     HoldMonitor monitor;
//     ... the program at work ...
//     monitor.longestMs();               // the longest hold
//     monitor.mostInAnyWindowMs(10000);  // holds of more than heldMs, summed over the worst 10 s
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>

class HoldMonitor
{
public:
    static constexpr int kTickMs = 10;

    // Shorter gaps are the event loop at work.
    explicit HoldMonitor(int heldMs = 50) : m_heldMs(heldMs)
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    qint64 longestMs() const { return m_longest; }
    int ticks() const { return m_ticks; }

    // The worst window starts where a hold starts or ends where one ends.
    qint64 mostInAnyWindowMs(qint64 windowMs) const
    {
        const auto heldFrom = [&](qint64 from) {
            qint64 held = 0;
            for (const Hold &hold : m_holds)
                held += std::max<qint64>(0, std::min(hold.end, from + windowMs) - std::max(hold.start, from));
            return held;
        };
        qint64 most = 0;
        for (const Hold &hold : m_holds)
            most = std::max({most, heldFrom(hold.start), heldFrom(hold.end - windowMs)});
        return most;
    }

private:
    struct Hold
    {
        qint64 start;
        qint64 end;
    };

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 gap = now - m_last;
        m_longest = std::max(m_longest, gap);
        if (gap > m_heldMs && m_holds.size() < kMostHolds)
            m_holds.append({m_last, now});
        m_last = now;
        ++m_ticks;
    }

    static constexpr qsizetype kMostHolds = 100000;

    const int m_heldMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_ticks = 0;
    QList<Hold> m_holds;
};
