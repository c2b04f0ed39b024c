// Race scripts as people write them: each line to its step, mistakes reported by line, and
// recorded bytes written so that they read back the same.

#include "tools/console-sim/script.h"
#include "tests/support/testdb.h"
#include "core/text/text.h"

#include <QFile>
#include <QSet>

#include <QTest>

using namespace zev::sim;
using Kind = Step::Kind;

namespace {

// Every field that Step comparisons look at is set, with 0, empty bytes and false as defaults, so
// each expected step can be written in one call.
Step make(Kind kind, int amount = 0, const QByteArray& bytes = {}, const QByteArray& rest = {}, bool on = false)
{
    Step step = Step::of(kind);
    step.amount = amount;
    step.bytes = bytes;
    step.rest = rest;
    step.on = on;
    return step;
}

} // namespace

namespace QTest {
// QCOMPARE prints Steps through this function as "line N: <formatted step>". QTest frees the
// returned string with delete[], which is why it comes from qstrdup.
template <>
char* toString(const Step& step)
{
    return qstrdup(qPrintable(QStringLiteral("line %1: %2").arg(step.line).arg(formatStep(step))));
}
} // namespace QTest

class TestConsoleSimScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void lineNumbers();
    void errors_data();
    void errors();
    void bytesReadBack_data();
    void bytesReadBack();
    void everyStepReadsBack();
    void raceDayPlaysEveryKey();
};

// Each row pairs one script line with the single step it must parse into.
void TestConsoleSimScript::steps_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Step>("step");

    QTest::addRow("wait") << "wait 1500" << make(Kind::Wait, 1500);
    QTest::addRow("wait 0") << "wait 0" << make(Kind::Wait, 0);
    // Leading blanks and a trailing carriage return are dropped before the line is read.
    QTest::addRow("indented, windows line end") << "   wait 20\r" << make(Kind::Wait, 20);
    QTest::addRow("send") << "send RA:0.512@RB:0.498@" << make(Kind::Send, 0, "RA:0.512@RB:0.498@");
    QTest::addRow("send keeps blanks and colons") << "send statusA:Queimou @x:y:z"
                                                 << make(Kind::Send, 0, "statusA:Queimou @x:y:z");
    // Non-ASCII letters are written in Windows-1252, so Ã becomes 0xC3 and Ç becomes 0xC7. The
    // literal is split after \xC7 because C++ would otherwise read the following "A" as one more
    // hex digit.
    QTest::addRow("send in the console's code page") << "send pilA:JOÃO GONÇALVES@"
                                                     << make(Kind::Send, 0, "pilA:JO\xC3O GON\xC7" "ALVES@");
    QTest::addRow("send, euro sign is 0x80") << "send x:€" << make(Kind::Send, 0, "x:\x80");
    QTest::addRow("send escapes") << "send a\\x40b\\\\c\\x0d\\x0A" << make(Kind::Send, 0, "a@b\\c\r\n");
    // Only split gives '|' a meaning. In send it is an ordinary byte.
    QTest::addRow("send a bar") << "send carA:GT | Turbo" << make(Kind::Send, 0, "carA:GT | Turbo");
    // Text before the first '|' becomes bytes and the rest becomes rest, so any later bars stay in
    // rest. An escaped \x7C is data and does not divide the text.
    QTest::addRow("split") << "split PA:1.2|34@" << make(Kind::Split, 0, "PA:1.2", "34@");
    QTest::addRow("split at the first bar") << "split a|b|c" << make(Kind::Split, 0, "a", "b|c");
    QTest::addRow("split, escaped bar") << "split a\\x7Cb|c" << make(Kind::Split, 0, "a|b", "c");
    QTest::addRow("halfclose") << "halfclose" << make(Kind::HalfClose);
    QTest::addRow("close") << "close" << make(Kind::Close);
    QTest::addRow("reset") << "reset" << make(Kind::Reset);
    QTest::addRow("garbage") << "garbage 64" << make(Kind::Garbage, 64);
    QTest::addRow("silent") << "silent 20000" << make(Kind::Silent, 20000);
    QTest::addRow("discovery off") << "discovery off" << make(Kind::Discovery, 0, {}, {}, false);
    QTest::addRow("discovery on") << "discovery on" << make(Kind::Discovery, 0, {}, {}, true);
    QTest::addRow("close, trailing blanks") << "close   " << make(Kind::Close);
}

void TestConsoleSimScript::steps()
{
    QFETCH(QString, line);
    QFETCH(Step, step);

    const Script script = parseScript(line);
    QVERIFY2(script.ok(), qPrintable(script.errors.join('\n')));
    QCOMPARE(script.steps.size(), 1);
    QCOMPARE(script.steps.first(), step);
    QCOMPARE(script.steps.first().line, 1);
}

void TestConsoleSimScript::lineNumbers()
{
    const Script script = parseScript(QStringLiteral("# warm-up\n"
                                                     "\n"
                                                     "send Nova:@\n"
                                                     "   # indented comment\n"
                                                     "wait 100\n"
                                                     "loop\n"));
    QVERIFY2(script.ok(), qPrintable(script.errors.join('\n')));
    QList<int> lines;
    for (const Step& step : script.steps)
        lines << step.line;
    QCOMPARE(lines, (QList<int>{3, 5, 6}));
    QCOMPARE(script.steps.last().kind, Kind::Loop);
}

// Each row gives script text and the exact list of messages it must produce, in order.
void TestConsoleSimScript::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("errors");

    QTest::addRow("unknown step") << "wait 10\nsned Alinhar:@"
                                  << QStringList{"line 2: unknown step \"sned\""};
    QTest::addRow("step words are lower case") << "WAIT 10" << QStringList{"line 1: unknown step \"WAIT\""};
    QTest::addRow("wait without a number") << "wait" << QStringList{"line 1: a number is missing"};
    QTest::addRow("wait, not a number") << "\n\nwait 1.5s"
                                        << QStringList{"line 3: \"1.5s\" is not a number from 0 to 86400000"};
    QTest::addRow("negative wait") << "wait -5" << QStringList{"line 1: \"-5\" is not a number from 0 to 86400000"};
    // garbage has its own range, and unlike wait it starts at 1.
    QTest::addRow("no garbage") << "garbage 0" << QStringList{"line 1: \"0\" is not a number from 1 to 1048576"};
    QTest::addRow("send nothing") << "send" << QStringList{"line 1: \"send\" needs a block to send"};
    QTest::addRow("split without bar") << "split PA:1.234@"
                                       << QStringList{"line 1: \"split\" needs text on both sides of a \"|\""};
    QTest::addRow("split, empty half") << "split PA:1.234@|"
                                       << QStringList{"line 1: \"split\" needs text on both sides of a \"|\""};
    QTest::addRow("discovery maybe") << "discovery maybe"
                                     << QStringList{"line 1: \"discovery\" takes \"on\" or \"off\""};
    QTest::addRow("close with a word") << "close now" << QStringList{"line 1: \"close\" takes nothing after it"};
    QTest::addRow("bad escape") << "send a\\qb"
                                << QStringList{"line 1: \"\\\" starts an escape: write \\\\ for a backslash or \\xHH for a byte"};
    QTest::addRow("short escape") << "send a\\x4"
                                  << QStringList{"line 1: \"\\\" starts an escape: write \\\\ for a backslash or \\xHH for a byte"};
    QTest::addRow("no Windows-1252 code") << "send pilA:Łukasz"
                                          << QStringList{"line 1: \"Ł\" has no Windows-1252 code; write the byte as \\xHH"};
    // "wait 0" does not count as a pause. The error is reported on the loop line.
    QTest::addRow("loop without a pause") << "send a@\nwait 0\nloop"
                                          << QStringList{"line 3: a script that loops needs a wait or silent step of at least 1 ms"};
    QTest::addRow("every bad line") << "wait x\nsend ok@\nreset 3\nfly"
                                    << QStringList{"line 1: \"x\" is not a number from 0 to 86400000",
                                                   "line 3: \"reset\" takes nothing after it",
                                                   "line 4: unknown step \"fly\""};
}

void TestConsoleSimScript::errors()
{
    QFETCH(QString, text);
    QFETCH(QStringList, errors);

    const Script script = parseScript(text);
    // ok() must be false, and the messages must match word for word.
    QVERIFY(!script.ok());
    QCOMPARE(script.errors, errors);
}

void TestConsoleSimScript::bytesReadBack_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Every byte value appears, including NUL, CR, LF, '@', '|', '#' and backslash.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    QTest::addRow("every byte value") << everyByte;
    QTest::addRow("feed records") << QByteArray("cod_pilotoA:101@pilA:JO\xC3O@Alinhar:@");
    // These cases cover bytes that have a meaning in a script line, and formatStep has to write
    // them so they parse back unchanged.
    QTest::addRow("trailing blank") << QByteArray("statusA:Queimou ");
    QTest::addRow("leading blank") << QByteArray(" x");
    QTest::addRow("backslashes and escapes as text") << QByteArray("\\x41\\\\");
    QTest::addRow("a hash") << QByteArray("# not a comment");
    QTest::addRow("bars") << QByteArray("a|b||");
}

// What a recording writes must replay byte for byte, whatever came over the wire.
void TestConsoleSimScript::bytesReadBack()
{
    QFETCH(QByteArray, bytes);

    // The bytes are tried both as a send and as each half of a split. The formatted text must be
    // one line that parses back into exactly that step and no other.
    for (const Step& step : {Step::send(bytes), make(Kind::Split, 0, bytes, bytes)}) {
        const QString line = formatStep(step);
        // A raw line break would cut the step across two script lines.
        QVERIFY2(!line.contains('\n') && !line.contains('\r'), qPrintable(line));
        const Script script = parseScript(line);
        QVERIFY2(script.ok(), qPrintable(script.errors.join('\n')));
        QCOMPARE(script.steps, QList<Step>{step});
    }
}

void TestConsoleSimScript::everyStepReadsBack()
{
    // The list has one step of each kind, with Loop last. Wait 250 and silent 900 give the loop
    // the pause that the parser requires.
    const QList<Step> steps{make(Kind::Wait, 250),      Step::send("Nova:@"),       make(Kind::Split, 0, "PA:1.", "234@"),
                            make(Kind::HalfClose),      make(Kind::Close),          make(Kind::Reset),
                            make(Kind::Garbage, 17),    make(Kind::Silent, 900),    make(Kind::Discovery, 0, {}, {}, false),
                            make(Kind::Discovery, 0, {}, {}, true), make(Kind::Loop)};
    // formatScript and parseScript must round-trip the whole list, with the steps and their order
    // unchanged.
    const Script script = parseScript(formatScript(steps));
    QVERIFY2(script.ok(), qPrintable(script.errors.join('\n')));
    QCOMPARE(script.steps, steps);
}

// The sample race day is what a crew rehearses with: every key the screens know comes by.
void TestConsoleSimScript::raceDayPlaysEveryKey()
{
    QFile file(TestDatabase::sourceDir() + "/tools/console-sim/race-day.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Script script = parseScript(QString::fromUtf8(file.readAll()));
    QVERIFY2(script.ok(), qPrintable(script.errors.join('\n')));
    // The script must end in a loop, so the feed repeats.
    QCOMPARE(script.steps.last().kind, Kind::Loop);

    QSet<QString> keys;
    int longestPause = 0;
    for (const Step& step : script.steps) {
        // Keys are gathered from every step. Steps with no bytes add none.
        for (const QString& record : zev::text::decodeWindows1252(step.bytes + step.rest).split('@', Qt::SkipEmptyParts))
            keys << record.section(':', 0, 0);
        if (step.kind == Kind::Wait)
            longestPause = qMax(longestPause, step.amount);
    }
    // The comparison is exact, so a missing key fails the test, and so does any key outside this
    // list.
    QSet<QString> expected{"Nova", "Alinhar", "Largada", "mostraTempo", "escondeTempo", "DesligouLampadas",
                           "GanhaA", "GanhaB", "DesclassA", "DesclassB", "statusA", "statusB",
                           "posAntA", "posA", "posAntB", "posB", "sA_Verde", "sB_Verde"};
    for (const QString lane : {"A", "B"}) {
        for (const char* key : {"cod_piloto", "num_piloto", "pil", "apelido", "car", "cat", "Bat", "R", "P", "C", "TP", "V", "F"})
            expected << key + lane;
        // %1 becomes the lane, so for lane A the patterns give "APS-HIGH", "APS-LOW", "e_AA-HIGH",
        // "e_AA-LOW", "e_AB-HIGH" and "e_AB-LOW".
        for (const char* lamp : {"%1PS", "e_%1A", "e_%1B"}) {
            expected << QString(lamp).arg(lane) + "-HIGH";
            expected << QString(lamp).arg(lane) + "-LOW";
        }
    }
    QCOMPARE(keys, expected);
    // Only a single wait step counts here, and it must be longer than 60000 ms.
    QVERIFY2(longestPause > 60000, "the classification pages need a minute without feed");
}

QTEST_GUILESS_MAIN(TestConsoleSimScript)
#include "test_console_sim_script.moc"
