#pragma once
#include <QString>
#include <QStringList>

namespace zev::link {

// Joins what the network cut apart: text after the last "@" of a read may be
// the first half of a record, so it is held back until more text arrives or
// the caller decides the wait is over. Everything up to the last "@" goes out
// at once, exactly as it came.
class BlockAssembler
{
public:
    static constexpr qsizetype kMaxHeld = 32 * 1024;

    struct Result
    {
        QStringList blocks;      // complete blocks, ready to be handled
        bool overflowed = false; // the held text grew past kMaxHeld and went out whole
    };

    Result feed(const QString &text);
    QString takeHeld();          // the wait is over: the held text as a block of its own
    bool isHolding() const { return !m_held.isEmpty(); }

private:
    QString m_held;
};

} // namespace zev::link
