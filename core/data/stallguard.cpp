/*
 * Keeps the long waits that count against the budget as time spells, drops those that have left
 * the window, and decides from their overlap with the window whether one more call may run.
 */
#include "core/data/stallguard.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace zev::data {

StallGuard::StallGuard(StallLimits limits, Clock clock) : m_limits(limits), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDeadlineTimer::current().deadline(); };
}

bool StallGuard::admits() const
{
    const qint64 now = m_clock();
    // Room is kept for a whole callMs given up: with budgetMs 2000 and 1300 already held, 1300 +
    // 800 = 2100 exceeds the budget, so the call is refused.
    return now >= m_quietUntil && heldInWindow(now) + m_limits.callMs <= m_limits.budgetMs;
}

void StallGuard::ended(qint64 idleMs, bool givenUp)
{
    const qint64 now = m_clock();
    if (givenUp)
        m_quietUntil = now + m_limits.backoffMs;
    // Spells that ended before the window began no longer count, so they are removed oldest first.
    while (!m_waits.empty() && m_waits.front().end <= now - m_limits.windowMs)
        m_waits.pop_front();
    // Placed at the call's end: exact for a call that did nothing but wait.
    if (givenUp || idleMs >= m_limits.slowMs)
        m_waits.push_back({now - idleMs, now});
}

qint64 StallGuard::heldInWindow(qint64 now) const
{
    const qint64 from = now - m_limits.windowMs;
    qint64 held = 0;
    for (const Spell &spell : m_waits)
        held += std::max<qint64>(0, spell.end - std::max(spell.start, from));
    return held;
}

} // namespace zev::data
