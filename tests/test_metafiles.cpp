// Metafiles ("wmf", "emf") through the one picture loader. The fixtures were
// written by libUEMF's writer (tests/fixtures/metafiles/make-metafiles.c), not
// by our reader: a 96 x 48 picture at 96 dpi with a red square at (8,8)-(40,40),
// a white one at (56,8)-(88,40) and nothing painted elsewhere.
#include "core/text/failure.h"
#include "core/picture/picturefiles.h"
#include "tests/testmain.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

using namespace zev;
using namespace zev::picture;
using namespace zev::text;

static int fontconfigShutdowns = 0;

// Stands in for fontconfig's own for the whole suite (the library's call
// binds to the program first).
extern "C" void FcFini()
{
    ++fontconfigShutdowns;
}

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZEV_SOURCE_DIR "/tests/fixtures/metafiles/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

QByteArray png()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

QByteArray garbage()
{
    QByteArray bytes(4096, '\0');
    quint32 seed = 12345;
    for (char &byte : bytes)
        byte = char((seed = seed * 1103515245 + 12345) >> 16);
    return bytes;
}

// The placeable header's box and units per inch: the picture is box / inch
// inches across.
QByteArray withWmfBox(qint16 right, qint16 bottom, quint16 unitsPerInch)
{
    QByteArray wmf = fixture("squares.wmf");
    qToLittleEndian(right, wmf.data() + 10);
    qToLittleEndian(bottom, wmf.data() + 12);
    qToLittleEndian(unitsPerInch, wmf.data() + 14);
    return wmf;
}

// The header's frame, in hundredths of a millimetre.
QByteArray withEmfFrame(qint32 right, qint32 bottom)
{
    QByteArray emf = fixture("squares.emf");
    qToLittleEndian(right, emf.data() + 32);
    qToLittleEndian(bottom, emf.data() + 36);
    return emf;
}

// A fixture with `count` more records that set the background mode, right
// after its headers.
QByteArray withManyRecords(const char *name, int count)
{
    QByteArray metafile = fixture(name);
    const bool wmf = metafile.startsWith("\xd7\xcd\xc6\x9a");
    QByteArray record(wmf ? 8 : 12, '\0');
    if (wmf) { // size in words, function, mode
        qToLittleEndian<quint32>(4, record.data());
        qToLittleEndian<quint16>(0x0102, record.data() + 4);
    } else { // type, size in bytes, mode
        qToLittleEndian<quint32>(18, record.data());
        qToLittleEndian<quint32>(12, record.data() + 4);
    }
    qToLittleEndian<quint16>(1, record.data() + record.size() - 4);
    const qsizetype headers = wmf ? 40 : qFromLittleEndian<quint32>(metafile.constData() + 4);
    return metafile.insert(headers, record.repeated(count));
}

// squares.wmf drawing, at its end, a white square thousands of times the
// size of its frame: a window two units wide, then a square 64000 units across.
QByteArray withFarOffSquare()
{
    QByteArray wmf = fixture("squares.wmf");
    const auto word = [](QByteArray &to, qint16 value) { to.append(reinterpret_cast<const char *>(&value), 2); };
    QByteArray records;
    for (qint16 value : {5, 0, 0x020C, 2, 2})          // SETWINDOWEXT
        word(records, value);
    for (qint16 value : {4, 0, 0x012D, 2})             // SELECTOBJECT the white brush
        word(records, value);
    for (qint16 value : {7, 0, 0x041B, 32000, 32000, -32000, -32000}) // RECTANGLE
        word(records, value);
    return wmf.insert(wmf.size() - 6, records); // before the end-of-file record
}

constexpr QRgb kRed = qRgb(255, 0, 0), kWhite = qRgb(255, 255, 255), kNothing = qRgba(0, 0, 0, 0);

struct Place
{
    QPoint at;
    QRgb colour; // kNothing: fully transparent, whatever the colour
};

// Inside each square, and the unpainted gaps around and between them.
constexpr Place kSquares[] = {
    {{24, 24}, kRed}, {{9, 9}, kRed}, {{38, 38}, kRed},
    {{72, 24}, kWhite}, {{57, 9}, kWhite}, {{86, 38}, kWhite},
    {{48, 24}, kNothing}, {{2, 2}, kNothing}, {{93, 45}, kNothing}, {{24, 44}, kNothing}, {{5, 24}, kNothing},
};

QString misplaced(const QImage &image)
{
    for (const Place &place : kSquares) {
        const QRgb seen = image.pixel(place.at);
        const bool right = place.colour == kNothing ? qAlpha(seen) == 0 : seen == place.colour;
        if (!right)
            return QStringLiteral("at (%1,%2): #%3, expected #%4")
                .arg(place.at.x())
                .arg(place.at.y())
                .arg(seen, 8, 16, QLatin1Char('0'))
                .arg(place.colour, 8, 16, QLatin1Char('0'));
    }
    return {};
}

} // namespace

class TestMetafiles : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

    QImage load(const QString &name, const QByteArray &bytes)
    {
        return loadPictureFile(writePictureFile(folder.path(), name, bytes));
    }

private Q_SLOTS:
    void drawsAtItsOwnSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("wmf of many records") << "many.wmf" << withManyRecords("squares.wmf", 1000);
        QTest::addRow("emf of many records") << "many.emf" << withManyRecords("squares.emf", 1000);
        QTest::addRow("wmf") << "squares.wmf" << fixture("squares.wmf");
        QTest::addRow("emf") << "squares.emf" << fixture("squares.emf");
        QTest::addRow("wmf, upper-case extension") << "LOGO.WMF" << fixture("squares.wmf");
        QTest::addRow("emf, mixed-case extension") << "logo.Emf" << fixture("squares.emf");
        // Without its map-mode record (the third, at byte 60) the WMF draws in
        // the placeable header's units per inch.
        QTest::addRow("wmf in the header's own units") << "units.wmf" << fixture("squares.wmf").remove(60, 8);
        QTest::addRow("wmf with a record of an unknown kind") << "unknown.wmf" << fixture("unknown-record.wmf");
        QTest::addRow("emf with a record of an unknown kind") << "unknown.emf" << fixture("unknown-record.emf");
        // gd would fill every pixel of it, for hours: it is left out.
        QTest::addRow("wmf with a square far larger than its frame") << "far.wmf" << withFarOffSquare();
        QTest::addRow("wmf with a region libwmf refuses") << "refused.wmf" << fixture("refused-record.wmf");
        QTest::addRow("emf with a polygon longer than its record") << "refused.emf" << fixture("refused-record.emf");
    }
    void drawsAtItsOwnSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QImage image;
        try {
            image = load(name, bytes);
        } catch (const Failure &failure) {
            QFAIL(qPrintable(failure.message()));
        }
        QCOMPARE(image.size(), QSize(96, 48));
        QVERIFY(image.hasAlphaChannel());
        const QString fault = misplaced(image);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The frame sets the size. A WMF's window fills its frame, so the drawing
    // grows with it; an EMF draws on its reference device, so a larger frame
    // holds the same drawing in its top left, the rest unpainted.
    void followsTheDeclaredFrame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRect>("drawing");
        QTest::addRow("wmf at 720 units per inch") << "big.wmf" << withWmfBox(1440, 720, 720) << QRect(0, 0, 192, 96);
        QTest::addRow("emf with a frame of 50.8 x 25.4 mm") << "big.emf" << withEmfFrame(5080, 2540) << QRect(0, 0, 96, 48);
    }
    void followsTheDeclaredFrame()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QRect, drawing);
        QImage image;
        try {
            image = load(name, bytes);
        } catch (const Failure &failure) {
            QFAIL(qPrintable(failure.message()));
        }
        QCOMPARE(image.size(), QSize(192, 96));
        const QString fault = misplaced(image.copy(drawing).scaled(96, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        for (const QPoint beyond : {QPoint(150, 24), QPoint(48, 80)})
            if (!drawing.contains(beyond))
                QCOMPARE(qAlpha(image.pixel(beyond)), 0);
    }

    // For text written by glyph number, libemf2svg shuts fontconfig down
    // under the program's own text (a long run of real files aborted so).
    // The shutdowns are counted here instead of made.
    void glyphNumberTextLeavesFontconfigRunning()
    {
        const int before = fontconfigShutdowns;
        QImage image;
        try {
            image = load(QStringLiteral("glyphs.emf"), fixture("glyph-index-text.emf"));
        } catch (const Failure &failure) {
            QFAIL(qPrintable(failure.message()));
        }
        QCOMPARE(fontconfigShutdowns, before);
        QCOMPARE(image.size(), QSize(96, 48));
        const QString fault = misplaced(image);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void whatIsNotAMetafileFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("garbage named wmf") << "g.wmf" << garbage();
        QTest::addRow("garbage named emf") << "g.emf" << garbage();
        QTest::addRow("empty wmf") << "e.wmf" << QByteArray();
        QTest::addRow("png named wmf") << "p.wmf" << png();
        QTest::addRow("png named emf") << "p.EMF" << png();
        QTest::addRow("emf named wmf") << "x.wmf" << fixture("squares.emf");
        QTest::addRow("wmf named emf") << "x.emf" << fixture("squares.wmf");
        QTest::addRow("wmf cut short") << "t.wmf" << fixture("squares.wmf").chopped(20);
        QTest::addRow("emf cut short") << "t.emf" << fixture("squares.emf").chopped(20);
        QTest::addRow("wmf cut inside its header") << "h.wmf" << fixture("squares.wmf").left(30);
        QTest::addRow("emf cut inside its header") << "h.emf" << fixture("squares.emf").left(60);
        QTest::addRow("wmf without its placeable header: no size") << "n.wmf" << fixture("squares.wmf").mid(22);
        QTest::addRow("wmf with an empty box") << "z.wmf" << withWmfBox(0, 720, 1440);
        QTest::addRow("emf with an empty frame") << "z.emf" << withEmfFrame(0, 1270);
    }
    void whatIsNotAMetafileFails()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        try {
            const QImage image = load(name, bytes);
            QFAIL(qPrintable(QStringLiteral("loaded as %1 x %2").arg(image.width()).arg(image.height())));
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Metafile is not valid"));
        }
    }

    // A frame that would need more than the loader's 128 MB is refused before
    // anything is drawn; one just past the limit would still be allocatable,
    // so loading it would show the limit missing. So are more records than
    // any real picture holds.
    void pastTheLimitsIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("wmf of 3145632 x 1572816 pixels") << "huge.wmf" << withWmfBox(32767, 16383, 1);
        QTest::addRow("wmf of 8192 x 4097 pixels") << "past.wmf" << withWmfBox(8192, 4097, 96);
        QTest::addRow("emf of 40000 x 40000 pixels") << "huge.emf" << withEmfFrame(1058334, 1058334);
        QTest::addRow("emf of 8192 x 4097 pixels") << "past.emf" << withEmfFrame(216747, 108400);
        QTest::addRow("wmf of 150000 records and more") << "many.wmf" << withManyRecords("squares.wmf", 150'000);
        QTest::addRow("emf of 150000 records and more") << "many.emf" << withManyRecords("squares.emf", 150'000);
    }
    void pastTheLimitsIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        try {
            load(name, bytes);
            QFAIL("a frame past the limit was drawn");
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Metafile is not valid"));
        }
    }
};

ZEV_TEST_MAIN(TestMetafiles)
#include "test_metafiles.moc"
