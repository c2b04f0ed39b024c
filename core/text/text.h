#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zev::text {

// Pieces of `text` between occurrences of `separator`, appended in order to
// `list`: n separators give n + 1 pieces, empty ones included. Long pieces are
// cut at their true separators.
QStringList &SplitBy(const QString &text, QChar separator, QStringList &list);
QStringList splitBy(const QString &text, QChar separator);

// Words are separated by the blank (code 32) only; a tab is part of a word.
QString FirstWord(const QString &text);
QString LastWord(const QString &text);

// First and last word of a full name, or the one word when they are the same.
QString shortName(const QString &fullName);

// A feed value as a 32-bit signed whole number: leading blanks, optional
// sign, decimal digits or hex after "$" / "0x". Anything else throws
// "'<value>' is not a valid integer value".
int toInt32(const QString &value);

// The console writes the 8-bit Windows code page; bytes 0x80..0x9F are not
// Latin-1 there.
QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);

} // namespace zev::text
