/*
 * Splits each read at its last "@", sends out the complete part, and carries the rest over to be
 * joined with the next read.
 */
#include "core/link/blockassembler.h"

namespace zev::link {

BlockAssembler::Result BlockAssembler::feed(const QString &text)
{
    Result result;
    if (text.isEmpty())
        return result;
    const QString joined = m_held + text;
    m_held.clear();
    const qsizetype lastSeparator = joined.lastIndexOf(QLatin1Char('@'));
    if (lastSeparator >= 0)
        result.blocks.append(joined.left(lastSeparator + 1));
    // Without any "@", lastSeparator is -1 and the whole text is held; "a@b@c" gives the block
    // "a@b@" and holds "c".
    m_held = joined.mid(lastSeparator + 1);
    if (m_held.size() > kMaxHeld) {
        result.blocks.append(takeHeld());
        result.overflowed = true;
    }
    return result;
}

QString BlockAssembler::takeHeld()
{
    QString held;
    held.swap(m_held);
    return held;
}

} // namespace zev::link
