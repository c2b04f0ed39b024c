/*
 * Small text helpers for feed values and names: splitting on one character, taking first and last
 * blank-separated words, parsing whole numbers in decimal or hex, and converting to and from the
 * Windows-1252 code page. The parser reports bad input by throwing a Failure, so callers must be
 * ready for an exception. The encoder falls back to one unit at a time only when encoding the
 * whole text fails.
 */
#include "core/text/text.h"
#include "core/text/failure.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

namespace zev::text {

QStringList &SplitBy(const QString &text, QChar separator, QStringList &list)
{
    // Appends rather than replaces, so a caller can gather several texts into one list.
    list += text.split(separator, Qt::KeepEmptyParts);
    return list;
}

QStringList splitBy(const QString &text, QChar separator)
{
    QStringList pieces;
    return SplitBy(text, separator, pieces);
}

static QString trimControls(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    // Every code up to 32 counts as a control or blank here, so tabs and line ends around the
    // first word are dropped.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString FirstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return trimControls(blank < 0 ? text : text.left(blank));
}

QString LastWord(const QString &text)
{
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    // Only FirstWord is trimmed; the last word is returned as found, trailing controls included.
    return blank < 0 ? text : text.mid(blank + 1);
}

QString shortName(const QString &fullName)
{
    const QString first = FirstWord(fullName);
    const QString last = LastWord(fullName);
    // A one-word name gives that word once, while "a b c" gives "a c".
    return first == last ? first : first + QLatin1Char(' ') + last;
}

static int digitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // 99 is above every base, so any other character, a blank included, fails the digit check.
    return 99;
}

int toInt32(const QString &value)
{
    const auto invalid = [&] {
        return Failure(QStringLiteral("'%1' is not a valid integer value").arg(value));
    };
    qsizetype i = 0;
    while (i < value.size() && value.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < value.size() && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+')))
        negative = value.at(i++) == QLatin1Char('-');
    int base = 10;
    if (i < value.size() && value.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (value.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // An empty text, a bare sign or a bare prefix has no digits and throws.
    if (i >= value.size())
        throw invalid();
    // Hex is read as the 32-bit pattern ($FFFFFFFF is -1), decimal by value.
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : qint64(std::numeric_limits<int>::max()) + 1;
    qint64 result = 0;
    for (; i < value.size(); ++i) {
        const int digit = digitValue(value.at(i));
        if (digit >= base)
            throw invalid();
        result = result * base + digit;
        // Checking after every digit keeps the result well inside qint64 however many digits
        // follow. The decimal limit is one above int max, so "-2147483648" passes here and is
        // range-checked at the end.
        if (result > limit)
            throw invalid();
    }
    if (base == 16)
        result = qint64(qint32(quint32(result)));
    if (negative)
        result = -result;
    // This catches decimal 2147483648 written without a minus sign.
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        throw invalid();
    return int(result);
}

static constexpr auto kWindows1252 = "windows-1252"; // from ICU: Qt has no table of its own

QString decodeWindows1252(const QByteArray &bytes)
{
    // Stateless, so each call decodes on its own, with no bytes carried over from an earlier call.
    QStringDecoder decoder(kWindows1252, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// A character the code page lacks becomes "?", one for each UTF-16 unit; ICU
// would write its substitute, the invisible control 0x1A, once per character.
QByteArray encodeWindows1252(const QString &text)
{
    QStringEncoder encoder(kWindows1252, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    // The common case: the whole text encodes in one pass.
    if (!encoder.hasError())
        return bytes;
    QByteArray substituted;
    substituted.reserve(text.size());
    for (const QChar c : text) {
        // A fresh encoder for each unit keeps one unit's error from marking the units after it.
        QStringEncoder one(kWindows1252, QStringConverter::Flag::Stateless);
        const QByteArray byte = one.encode(QStringView(&c, 1));
        substituted += one.hasError() || byte.size() != 1 ? QByteArray(1, '?') : byte;
    }
    return substituted;
}

} // namespace zev::text
