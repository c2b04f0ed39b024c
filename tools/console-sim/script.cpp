/*
 * Reads a line-based step language into Steps and writes Steps back as text. parseScript() takes
 * one step per line: a word from kStepWords, then its argument. It keeps going after a bad line,
 * so every error is listed with its line number, and then rejects loops in scripts that never
 * pause. formatStep() and formatScript() use the same word table and the same escaping, writing
 * bytes that Windows-1252 text cannot carry as \xHH.
 */
#include "tools/console-sim/script.h"

#include "core/text/text.h"

#include <array>
#include <optional>

namespace zev::sim {

namespace {

using Kind = Step::Kind;

// One day, 86 400 000 ms, is the longest wait or silent step; it fits in an int.
constexpr int kLongestPauseMs = 24 * 60 * 60 * 1000;
// 1 MiB, 1 048 576 bytes, is the most a garbage step may ask for.
constexpr int kMostGarbage = 1 << 20;

// What a step word takes after it.
enum class Argument { None, Milliseconds, ByteCount, Block, SplitBlock, OnOff };

struct StepWord
{
    Kind kind;
    const char* word;
    Argument argument;
};

// Parsing and formatting both go through this table, so each word and its argument kind are set in
// one place.
constexpr std::array kStepWords{
    StepWord{Kind::Wait, "wait", Argument::Milliseconds},
    StepWord{Kind::Send, "send", Argument::Block},
    StepWord{Kind::Split, "split", Argument::SplitBlock},
    StepWord{Kind::HalfClose, "halfclose", Argument::None},
    StepWord{Kind::Close, "close", Argument::None},
    StepWord{Kind::Reset, "reset", Argument::None},
    StepWord{Kind::Garbage, "garbage", Argument::ByteCount},
    StepWord{Kind::Silent, "silent", Argument::Milliseconds},
    StepWord{Kind::Discovery, "discovery", Argument::OnOff},
    StepWord{Kind::Loop, "loop", Argument::None},
};

const StepWord* findWord(QStringView word)
{
    for (const StepWord& w : kStepWords) {
        if (word == QLatin1String(w.word))
            return &w;
    }
    return nullptr;
}

const StepWord& wordOf(Kind kind)
{
    for (const StepWord& w : kStepWords) {
        if (w.kind == kind)
            return w;
    }
    // Reached only when a Kind has no entry in kStepWords.
    Q_UNREACHABLE();
}

// Bytes a script file cannot hold as text: controls, and the five codes that Windows-1252
// leaves unassigned.
bool needsEscape(uchar byte)
{
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90
        || byte == 0x9D;
}

QString hexEscape(uchar byte)
{
    // Always two upper-case digits: byte 10 gives \x0A.
    return QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

// escapeBar writes "|" as \x7C, for split blocks, whose parser cuts at the first bar.
QString escapeWith(const QByteArray& bytes, bool escapeBar)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = uchar(bytes[i]);
        const bool lastBlank = byte == ' ' && i == bytes.size() - 1; // editors drop trailing blanks
        // A backslash is doubled so that unescape() reads it back as one byte and not as the start
        // of \xHH.
        if (byte == '\\')
            text += QLatin1String("\\\\");
        else if (needsEscape(byte) || lastBlank || (escapeBar && byte == '|'))
            text += hexEscape(byte);
        else
            text += text::decodeWindows1252(QByteArray(1, char(byte)));
    }
    return text;
}

int hexValue(QChar c)
{
    // -1 for anything but a hex digit; either case is accepted.
    return int(QStringLiteral("0123456789abcdef").indexOf(c.toLower()));
}

// Script text to wire bytes: escapes resolved, the rest in the console's code page.
std::optional<QByteArray> unescape(QStringView text, QString& error)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            const QStringView next = text.mid(i + 1, 1);
            if (next == QLatin1String("\\")) {
                bytes += '\\';
                ++i;
                continue;
            }
            // Both digits must exist: for "\x4" at the end, i + 3 equals the size and the escape
            // is refused.
            const int high = next == QLatin1String("x") && i + 3 < text.size() ? hexValue(text[i + 2]) : -1;
            const int low = high >= 0 ? hexValue(text[i + 3]) : -1;
            if (low < 0) {
                error = QStringLiteral("\"\\\" starts an escape: write \\\\ for a backslash or \\xHH for a byte");
                return std::nullopt;
            }
            // "\x1B" gives 1 × 16 + 11 = 27; i then moves past the x and both digits.
            bytes += char(high * 16 + low);
            i += 3;
            continue;
        }
        const QByteArray encoded = text::encodeWindows1252(QString(c));
        // The encoder's "?" marks a character it could not map, unless the character was a
        // question mark itself.
        if (encoded == "?" && c != QLatin1Char('?')) {
            error = QStringLiteral("\"%1\" has no Windows-1252 code; write the byte as \\xHH").arg(c);
            return std::nullopt;
        }
        bytes += encoded;
    }
    return bytes;
}

std::optional<int> number(QStringView text, int lowest, int highest, QString& error)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt accepts a sign, so a negative value fails through the range check; empty text gets its
    // own message.
    if (!ok || value < lowest || value > highest) {
        error = text.isEmpty() ? QStringLiteral("a number is missing")
                               : QStringLiteral("\"%1\" is not a number from %2 to %3").arg(text).arg(lowest).arg(highest);
        return std::nullopt;
    }
    return value;
}

// Fills the step from the text after its word; false with the reason when it does not fit.
bool readArgument(const StepWord& word, QStringView argument, Step& step, QString& error)
{
    // Counts and on/off are read trimmed; send and split use the raw argument, so blanks around a
    // block are bytes to send.
    const QStringView trimmed = argument.trimmed();
    switch (word.argument) {
    case Argument::None:
        if (!trimmed.isEmpty())
            error = QStringLiteral("\"%1\" takes nothing after it").arg(QLatin1String(word.word));
        return trimmed.isEmpty();
    case Argument::Milliseconds:
    case Argument::ByteCount: {
        const bool pause = word.argument == Argument::Milliseconds;
        const auto value = number(trimmed, pause ? 0 : 1, pause ? kLongestPauseMs : kMostGarbage, error);
        step.amount = value.value_or(0);
        return value.has_value();
    }
    case Argument::OnOff:
        step.on = trimmed == QLatin1String("on");
        if (trimmed != QLatin1String("on") && trimmed != QLatin1String("off"))
            error = QStringLiteral("\"discovery\" takes \"on\" or \"off\"");
        return error.isEmpty();
    case Argument::Block: {
        if (argument.isEmpty()) {
            error = QStringLiteral("\"send\" needs a block to send");
            return false;
        }
        const auto bytes = unescape(argument, error);
        step.bytes = bytes.value_or(QByteArray());
        return bytes.has_value();
    }
    case Argument::SplitBlock: {
        const qsizetype cut = argument.indexOf(QLatin1Char('|'));
        // cut is -1 with no bar and 0 with a bar first, and "ab|" fails too. Only the first bar
        // splits: "a|b|c" gives "a", then "b|c".
        if (cut <= 0 || cut == argument.size() - 1) {
            error = QStringLiteral("\"split\" needs text on both sides of a \"|\"");
            return false;
        }
        const auto first = unescape(argument.left(cut), error);
        // The second half is tried only if the first parsed, so error keeps the first failure.
        const auto second = first ? unescape(argument.mid(cut + 1), error) : std::nullopt;
        step.bytes = first.value_or(QByteArray());
        step.rest = second.value_or(QByteArray());
        return second.has_value();
    }
    }
    return false;
}

bool pauses(const Step& step)
{
    // A zero-length wait or silent step does not count as a pause.
    return (step.kind == Kind::Wait || step.kind == Kind::Silent) && step.amount > 0;
}

} // namespace

bool Step::operator==(const Step& other) const
{
    // line is left out, so a parsed step equals one built in code wherever it stood.
    return kind == other.kind && amount == other.amount && on == other.on && bytes == other.bytes && rest == other.rest;
}

Script parseScript(const QString& text)
{
    Script script;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        // Files with CRLF endings read the same as LF ones.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        while (!line.isEmpty() && line.front().isSpace())
            line = line.mid(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;

        // Only a space ends the word: "wait\t5" is an unknown step.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QStringView word = blank < 0 ? line : line.left(blank);
        const QStringView argument = blank < 0 ? QStringView() : line.mid(blank + 1);
        const StepWord* known = findWord(word);
        QString error;
        Step step;
        step.line = i + 1;
        // Unknown words and bad arguments drop the step, but parsing carries on with the next
        // line.
        if (!known) {
            error = QStringLiteral("unknown step \"%1\"").arg(word);
        } else {
            step.kind = known->kind;
            if (readArgument(*known, argument, step, error))
                script.steps.append(step);
        }
        if (!error.isEmpty())
            script.errors.append(QStringLiteral("line %1: %2").arg(i + 1).arg(error));
    }

    // A loop without a pause would flood the screens as fast as the machine can write.
    const bool anyPause = std::any_of(script.steps.cbegin(), script.steps.cend(), pauses);
    // A pause anywhere in the script is enough, even after the loop; without one, every loop step
    // gets its own error.
    for (const Step& step : std::as_const(script.steps)) {
        if (step.kind == Kind::Loop && !anyPause)
            script.errors.append(QStringLiteral("line %1: a script that loops needs a wait or silent step of at least 1 ms").arg(step.line));
    }
    return script;
}

QString escapeBytes(const QByteArray& bytes)
{
    return escapeWith(bytes, false);
}

// Prints the argument in the form readArgument() expects for that word's kind.
QString formatStep(const Step& step)
{
    const QString word = QLatin1String(wordOf(step.kind).word);
    switch (wordOf(step.kind).argument) {
    case Argument::None:
        return word;
    case Argument::Milliseconds:
    case Argument::ByteCount:
        return word + QLatin1Char(' ') + QString::number(step.amount);
    case Argument::OnOff:
        return word + (step.on ? QLatin1String(" on") : QLatin1String(" off"));
    case Argument::Block:
        return word + QLatin1Char(' ') + escapeWith(step.bytes, false);
    case Argument::SplitBlock:
        return word + QLatin1Char(' ') + escapeWith(step.bytes, true) + QLatin1Char('|') + escapeWith(step.rest, true);
    }
    return word;
}

// Each step on its own line; the last one ends in a newline too.
QString formatScript(const QList<Step>& steps)
{
    QString text;
    for (const Step& step : steps)
        text += formatStep(step) + QLatin1Char('\n');
    return text;
}

} // namespace zev::sim
