// Cutting feed text and the small text helpers every screen relies on.
#include "core/link/blockassembler.h"
#include "core/text/failure.h"
#include "core/text/text.h"

#include <QTest>

using namespace zev;
using namespace zev::link;
using namespace zev::text;

// Each slot checks one helper against table rows or a fixed sequence of calls, and text helpers
// report bad input by throwing Failure.
class TestText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitBy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("pieces");
        // Empty text yields one empty piece rather than none, and a trailing separator yields an
        // empty last piece.
        QTest::addRow("empty text") << "" << "@" << QStringList{""};
        QTest::addRow("trailing separator") << "a:1@b:2@" << "@" << QStringList{"a:1", "b:2", ""};
        QTest::addRow("leading and double") << "@x@@y" << "@" << QStringList{"", "x", "", "y"};
        QTest::addRow("value holding a colon") << "k:v:w" << ":" << QStringList{"k", "v", "w"};
        QTest::addRow("empty value") << "k:" << ":" << QStringList{"k", ""};
        QTest::addRow("empty key") << ":v" << ":" << QStringList{"", "v"};
        QTest::addRow("no separator") << "Alinhar" << ":" << QStringList{"Alinhar"};
        const QString longPiece(300, QLatin1Char('x'));
        // A piece longer than 255 characters, and a separator at position 256, check that
        // splitting is not cut off at 255.
        QTest::addRow("pieces past 255 characters") << longPiece + "@" + longPiece + "@z" << "@"
                                                   << QStringList{longPiece, longPiece, "z"};
        QTest::addRow("separator at 256") << QString(255, 'a') + "@b" << "@" << QStringList{QString(255, 'a'), "b"};
    }
    void splitBy()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, pieces);
        // The list starts with "kept": SplitBy appends instead of clearing, and returns a
        // reference to the same list, which is compared by address.
        QStringList list{"kept"};
        QCOMPARE(&SplitBy(text, separator.at(0), list), &list);
        QCOMPARE(list, QStringList{"kept"} + pieces);
    }

    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shortName");
        QTest::addRow("one word") << "ANA" << "ANA" << "ANA" << "ANA";
        QTest::addRow("three words") << "ANA MARIA COSTA" << "ANA" << "COSTA" << "ANA COSTA";
        QTest::addRow("same first and last") << "ANA ANA" << "ANA" << "ANA" << "ANA";
        // Words split only at the space, so a leading space gives an empty first word and
        // shortName, first and last joined by a space, gives " COSTA".
        QTest::addRow("leading blank") << " ANA COSTA" << "" << "COSTA" << " COSTA";
        QTest::addRow("trailing blank") << "ANA COSTA " << "ANA" << "" << "ANA ";
        QTest::addRow("tab is no separator") << "ANA\tCOSTA" << "ANA\tCOSTA" << "ANA\tCOSTA" << "ANA\tCOSTA";
        // A leading tab, unlike a leading space, is trimmed from the first word, since a tab is no
        // separator.
        QTest::addRow("first word trimmed of controls") << "\tANA COSTA" << "ANA" << "COSTA" << "ANA COSTA";
        QTest::addRow("empty") << "" << "" << "" << "";
    }
    void words()
    {
        QFETCH(QString, text);
        QTEST(FirstWord(text), "first");
        QTEST(LastWord(text), "last");
        QTEST(shortName(text), "shortName");
    }

    void toInt32_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("number");
        QTest::addRow("plain") << "42" << true << 42;
        QTest::addRow("leading blanks") << "   7" << true << 7;
        QTest::addRow("plus sign") << "+7" << true << 7;
        QTest::addRow("minus sign") << "-7" << true << -7;
        // Hex is read with a "$" or "0x" prefix; "$FFFFFFFF" fits 32 bits and is taken as the bit
        // pattern, -1, while nine hex digits are refused.
        QTest::addRow("dollar hex") << "$1F" << true << 31;
        QTest::addRow("0x hex") << "0x1f" << true << 31;
        QTest::addRow("hex pattern") << "$FFFFFFFF" << true << -1;
        QTest::addRow("largest") << "2147483647" << true << 2147483647;
        QTest::addRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        // Decimal values are range-checked: one past either end of int is refused.
        QTest::addRow("past largest") << "2147483648" << false << 0;
        QTest::addRow("past smallest") << "-2147483649" << false << 0;
        QTest::addRow("hex too long") << "$100000000" << false << 0;
        // Leading blanks are accepted, but a trailing blank makes the value invalid.
        QTest::addRow("trailing blank") << "12 " << false << 0;
        QTest::addRow("empty") << "" << false << 0;
        QTest::addRow("blanks only") << "  " << false << 0;
        QTest::addRow("sign only") << "-" << false << 0;
        QTest::addRow("prefix only") << "$" << false << 0;
        QTest::addRow("letters") << "abc" << false << 0;
        QTest::addRow("decimal point") << "1.5" << false << 0;
    }
    void toInt32()
    {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        // Each row either returns a number, and must then be valid with that number, or throws
        // Failure, and must then be invalid with a message quoting the input.
        try {
            const int number = zev::text::toInt32(value);
            QVERIFY2(valid, "accepted an invalid value");
            QTEST(number, "number");
        } catch (const Failure &failure) {
            QVERIFY2(!valid, qPrintable(failure.message()));
            QCOMPARE(failure.message(), QStringLiteral("'%1' is not a valid integer value").arg(value));
        }
    }

    // Every byte both ways against the code page's chart: Latin-1 except
    // 0x80..0x9F; the five codes the page leaves out stand for the C1 controls
    // of the same number, so that no feed byte is lost.
    void windows1252Bytes_data()
    {
        // Indexed by byte minus 0x80; every byte outside 0x80..0x9F maps to the code point of the
        // same number.
        static constexpr char16_t k80To9F[32] = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
        };
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QByteArray allBytes;
        QString allText;
        for (int b = 0; b < 256; ++b) {
            const QChar c(b >= 0x80 && b < 0xA0 ? k80To9F[b - 0x80] : char16_t(b));
            // One row per byte, named by its value in hex, then all 256 bytes in one row and a
            // line shaped like feed text.
            QTest::addRow("0x%02X", b) << QByteArray(1, char(b)) << QString(c);
            allBytes += char(b);
            allText += c;
        }
        QTest::addRow("all in one") << allBytes << allText;
        QTest::addRow("feed text") << QByteArray("pilA:S\xe3o Jo\xe3o \x93x\x94 \x80@") << QString::fromUtf8("pilA:São João “x” €@");
    }
    void windows1252Bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeWindows1252(bytes), text);
        // Both directions are checked, so decoding and encoding must each give the other column.
        QCOMPARE(encodeWindows1252(text), bytes);
    }

    // What the code page lacks is written "?", once per UTF-16 unit.
    void windows1252Lacking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("letter") << QString::fromUtf8("Łukasz") << QByteArray("?ukasz");
        // U+0080 gets "?" because byte 0x80 already decodes to another character, so encoding must
        // not produce 0x80 for it.
        QTest::addRow("C1 control the page maps elsewhere") << QString(QChar(0x0080)) << QByteArray("?");
        // A character outside the first plane is two UTF-16 units, so it is written as two "?".
        QTest::addRow("outside the first plane") << QString::fromUtf8("a😀b") << QByteArray("a??b");
        QTest::addRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
        // A real "?" and control 0x1A pass through unchanged while Ł becomes "?", so a "?" in the
        // output does not show which of them was in the input.
        QTest::addRow("among mapped ones") << QString::fromUtf8("€Ł") + QChar(0x1A) + u'?' << QByteArray("\x80?\x1A?");
    }
    void windows1252Lacking()
    {
        QFETCH(QString, text);
        QTEST(encodeWindows1252(text), "bytes");
    }

    // What the network cut apart is joined again; what ends in "@" goes at once.
    void assembler()
    {
        BlockAssembler assembler;
        // "RA:0.5@" is complete and returned at once; "PA:1" has no "@" yet and is held for the
        // next feed.
        QCOMPARE(assembler.feed("RA:0.5@PA:1").blocks, QStringList{"RA:0.5@"});
        QVERIFY(assembler.isHolding());
        // The held "PA:1" is joined with the next chunk, and once "@" completes it nothing is
        // held.
        QCOMPARE(assembler.feed(".234@").blocks, QStringList{"PA:1.234@"});
        QVERIFY(!assembler.isHolding());

        // A fragment without "@" returns no block; takeHeld hands it over and empties the holder.
        QCOMPARE(assembler.feed("Alinhar:").blocks, QStringList{});
        QCOMPARE(assembler.takeHeld(), "Alinhar:");
        QVERIFY(!assembler.isHolding());

        // A chunk one past kMaxHeld with no "@" is not held: it comes back whole as a single
        // block, flagged overflowed, and nothing is kept.
        const auto flood = assembler.feed(QString(BlockAssembler::kMaxHeld + 1, 'x'));
        QVERIFY(flood.overflowed);
        QCOMPARE(flood.blocks.size(), 1);
        QCOMPARE(flood.blocks.first().size(), BlockAssembler::kMaxHeld + 1);
        QVERIFY(!assembler.isHolding());
    }
};

QTEST_APPLESS_MAIN(TestText)
#include "test_text.moc"
