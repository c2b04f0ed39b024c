#pragma once
#include <QtGlobal>

#include <deque>
#include <functional>

namespace zev::data {

// How long database calls may hold the window thread.
struct StallLimits
{
    int callMs = 800;      // a call that gets no answer for this long is given up ...
    int mostMs = 10000;    // ... and so is one still receiving after this long
    int backoffMs = 2000;  // no call for this long after one was given up
    int slowMs = 250;      // waits for an answer at least this long count against the budget
    int windowMs = 10000;  // in any window this long ...
    int budgetMs = 2000;   // ... the thread waits for answers at most this long
};

// The window thread's time that a slow or stalled database may take: the
// time it waits for an answer, not the time an answer takes to arrive. A call
// is let through only when one more given up for want of an answer still fits
// the budget of every window, so a database that hangs holds the thread at
// most callMs at a time and budgetMs in any windowMs. Prompt answers cost
// nothing. The clock (steady milliseconds) can be injected for tests.
class StallGuard
{
public:
    using Clock = std::function<qint64()>;
    explicit StallGuard(StallLimits limits = {}, Clock clock = {});

    const StallLimits &limits() const { return m_limits; }
    qint64 now() const { return m_clock(); }

    bool admits() const;
    // A call has just ended, given up or not, after waiting idleMs for an answer.
    void ended(qint64 idleMs, bool givenUp);

private:
    qint64 heldInWindow(qint64 now) const;

    struct Spell
    {
        qint64 start;
        qint64 end;
    };

    StallLimits m_limits;
    Clock m_clock;
    std::deque<Spell> m_waits; // the long ones, oldest first, while inside a window
    qint64 m_quietUntil = 0;
};

} // namespace zev::data
