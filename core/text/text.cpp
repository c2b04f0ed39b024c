#include "text.h"
#include "failure.h"

#include <array>
#include <limits>

namespace zev {

QStringList &SplitBy(const QString &text, QChar separator, QStringList &list)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0) {
            list.append(text.mid(start));
            return list;
        }
        list.append(text.mid(start, at - start));
        start = at + 1;
    }
}

QStringList splitBy(const QString &text, QChar separator)
{
    QStringList pieces;
    return SplitBy(text, separator, pieces);
}

static QString trimControls(const QString &text)
{
    qsizetype begin = 0, end = text.size();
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
    return blank < 0 ? text : text.mid(blank + 1);
}

QString shortName(const QString &fullName)
{
    const QString first = FirstWord(fullName);
    const QString last = LastWord(fullName);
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
        if (result > limit)
            throw invalid();
    }
    if (base == 16)
        result = qint64(qint32(quint32(result)));
    if (negative)
        result = -result;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        throw invalid();
    return int(result);
}

static constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        const auto *hit = std::find(kCp1252High.begin(), kCp1252High.end(), u);
        bytes.append(hit == kCp1252High.end() ? '?' : char(0x80 + (hit - kCp1252High.begin())));
    }
    return bytes;
}

} // namespace zev
