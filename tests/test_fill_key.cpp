// The fill-and-key output against the key-colour window in the same state:
// the key is black where the mixer would key the colour out and white where
// it shows art, with grey only at smoothed edges and soft shadows; the fill is
// the key-colour picture wherever the key is white, and never brighter than
// its key (it is premultiplied over black).
#include "tests/support/headlessapp.h"
#include "tests/support/onscreen.h"
#include "tests/test_faceoff_rig.h"
#include "tests/test_overlay_rig.h"
#include "tests/testmain.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QProcess>

using namespace zev::overlay;
using namespace onscreen;

namespace {

struct Outputs
{
    QImage fill;
    QImage key;
};

Outputs outputsOf(zev::shell::Program &program)
{
    // The last change painted, then its frame presented.
    QCoreApplication::processEvents();
    zev::shell::FillKeyOutput::presentPending();
    zev::shell::FillKeyOutput *output = program.output();
    if (!output)
        return {};
    return {output->fillWindow().grab().toImage().convertToFormat(QImage::Format_RGB32),
            output->keyWindow().grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

QImage keyColourShot(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The diagnostic views and controls: drawn by the style, with texts that
// differ between two rigs; the on-air picture is the rest.
QRegion onAirArea(QWidget &window)
{
    QRegion area(window.rect());
    for (QWidget *child : window.findChildren<QWidget *>())
        if (child->isVisibleTo(&window) && (qobject_cast<QAbstractScrollArea *>(child) || qobject_cast<QAbstractButton *>(child)))
            area -= QRect(child->mapTo(&window, QPoint()), child->size());
    return area;
}

// Pixels within `reach` of an art pixel of the key-colour picture: where a
// smoothed edge or a shadow may fall over what the mixer would key out.
QImage nearArt(const QImage &keyColour, int reach)
{
    QImage mask(keyColour.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.scanLine(y)[x] = isKey(keyColour.pixel(x, y)) ? 0 : 255;
    QImage grown = mask;
    for (int y = 0; y < mask.height(); ++y) // across, then down
        for (int x = 0; x < mask.width(); ++x)
            for (int d = -reach; d <= reach && !grown.scanLine(y)[x]; ++d)
                if (x + d >= 0 && x + d < mask.width())
                    grown.scanLine(y)[x] = mask.scanLine(y)[x + d];
    mask = grown;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            for (int d = -reach; d <= reach && !grown.scanLine(y)[x]; ++d)
                if (y + d >= 0 && y + d < mask.height())
                    grown.scanLine(y)[x] = mask.scanLine(y + d)[x];
    return grown;
}

struct Tally
{
    qint64 keyed = 0, keyedAwayFromArt = 0;
    qint64 art = 0, artUnder = 0, partial = 0, fillDiffers = 0, fillOverKey = 0;
    QString text() const
    {
        return QStringLiteral("keyed %1 (not black away from art %2), art %3 (under half %4), "
                              "partial %5, fill differs %6, fill over key %7")
            .arg(keyed).arg(keyedAwayFromArt).arg(art).arg(artUnder).arg(partial).arg(fillDiffers)
            .arg(fillOverKey);
    }
};

Tally tally(const QImage &keyColour, const QRegion &onAir, const Outputs &out)
{
    constexpr int kShadowReach = 12;
    const QImage near = nearArt(keyColour, kShadowReach);
    Tally t;
    for (int y = 0; y < keyColour.height(); ++y)
        for (int x = 0; x < keyColour.width(); ++x) {
            if (!onAir.contains(QPoint(x, y)))
                continue;
            const QRgb seen = keyColour.pixel(x, y), fill = out.fill.pixel(x, y);
            const int alpha = qRed(out.key.pixel(x, y));
            t.partial += alpha > 0 && alpha < 255;
            t.fillOverKey += qMax(qRed(fill), qMax(qGreen(fill), qBlue(fill))) > alpha;
            if (isKey(seen)) {
                ++t.keyed;
                t.keyedAwayFromArt += alpha > 0 && !near.scanLine(y)[x];
            } else {
                ++t.art;
                t.artUnder += alpha < 128;
                t.fillDiffers += alpha == 255 && !onscreen::near(fill, QColor::fromRgb(seen), 2);
            }
        }
    return t;
}

void checkAgainstKeyColour(QWidget &keyColourWindow, const Outputs &out)
{
    const QImage keyColour = keyColourShot(keyColourWindow);
    QVERIFY2(!out.fill.isNull() && !out.key.isNull(), "no fill and key windows");
    QCOMPARE(out.fill.size(), keyColour.size());
    QCOMPARE(out.key.size(), keyColour.size());
    if (const QString dump = qEnvironmentVariable("ZEV_FILL_KEY_DUMP"); !dump.isEmpty()) {
        const QString name = dump + QLatin1Char('/') + QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                           + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        keyColour.save(name + "-kc.png");
        out.fill.save(name + "-fill.png");
        out.key.save(name + "-key.png");
    }
    const Tally t = tally(keyColour, onAirArea(keyColourWindow), out);
    qInfo("%s", qPrintable(t.text()));
    QVERIFY2(t.keyed > 0 && t.art > 0, qPrintable(t.text()));
    QCOMPARE(t.fillOverKey, 0);                      // premultiplied over black
    QCOMPARE(t.keyedAwayFromArt, 0);                 // black, but for edges and shadows beside the art
    QVERIFY2(t.partial > 0, qPrintable(t.text()));   // the edges are soft
    // White and the same colour, but at edges: a hard edge of the key-colour
    // art and a smoothed one of the alpha art, or text smoothed over alpha
    // and not on the key colour, do not cover the same pixels.
    QVERIFY2(t.artUnder <= t.art / 200, qPrintable(t.text()));
    QVERIFY2(t.fillDiffers <= t.art / 200, qPrintable(t.text()));
}

// A finished run: both lanes named, times, lamps and the winner.
const QString kFinishedRun = QStringLiteral(
    "pilA:ANA COSTA@pilB:BRUNO LIMA@catA:PRO@catB:PRO@BatA:1@BatB:2@Alinhar:@GanhaA:@DesclassB:@posA:1@posB:12"
    "@RA:0.512@RB:0.498@FA:7.441@FB:7.902");

} // namespace

class TestFillKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runOverlays_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("block");
        for (const auto &[name, variant] : overlayPrograms()) {
            QTest::addRow("%s, cleared", qPrintable(name)) << name << QString();
            QTest::addRow("%s, finished run", qPrintable(name)) << name << kFinishedRun;
        }
    }
    void runOverlays()
    {
        QFETCH(QString, program);
        QFETCH(QString, block);
        const OverlayVariant &variant = overlayProgram(program);
        OverlayRig keyColour(variant, false);
        OverlayRig fillKey(variant, false, {}, true, zev::text::Output::FillKey);
        for (OverlayRig *rig : {&keyColour, &fillKey})
            if (!block.isEmpty())
                rig->feed(block);
        checkAgainstKeyColour(*keyColour.window, outputsOf(*fillKey.program));
    }

    // The cards roll in on "Alinhar": both windows change with the one
    // record, and agree with the key-colour window after it.
    void faceoffCards()
    {
        faceoffrig::Rig keyColour, fillKey;
        keyColour.start();
        fillKey.start(zev::text::Output::FillKey);
        if (QTest::currentTestFailed() || !keyColour.window)
            return;
        keyColour.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(keyColour.window.get()));
        for (faceoffrig::Rig *rig : {&keyColour, &fillKey})
            rig->window->allowShowing();
        const Outputs before = outputsOf(*fillKey.program);
        for (faceoffrig::Rig *rig : {&keyColour, &fillKey})
            rig->feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:");
        const Outputs after = outputsOf(*fillKey.program);
        QVERIFY(after.fill != before.fill);
        QVERIFY(after.key != before.key);
        checkAgainstKeyColour(*keyColour.window, after);
    }

    // A car photo with a magenta area (made by ImageMagick): the mixer keys it
    // out of the key-colour window, the keyer shows it from the fill.
    void photoWithTheKeyColour()
    {
        QProcess convert;
        convert.start(QStringLiteral("convert"), {"-size", "150x100", "xc:#78b4e6", "-fill", "#ff00ff", "-draw",
                                                  "rectangle 40,30 109,69", "png:-"});
        if (!convert.waitForFinished(10000) || convert.exitCode() != 0)
            QSKIP("ImageMagick's convert is missing");
        const QByteArray photo = convert.readAllStandardOutput();

        faceoffrig::Rig keyColour, fillKey;
        keyColour.start();
        fillKey.start(zev::text::Output::FillKey);
        if (QTest::currentTestFailed() || !keyColour.window)
            return;
        keyColour.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(keyColour.window.get()));
        for (faceoffrig::Rig *rig : {&keyColour, &fillKey}) {
            rig->setBlob("VEICULO", 1, "FOTO_CARRO", photo);
            rig->window->allowShowing();
            rig->feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:");
        }
        const QImage shot = keyColourShot(*keyColour.window);
        const Outputs out = outputsOf(*fillKey.program);
        QWidget *car = keyColour.ctl("imgCarroA");
        const QRect area(car->mapTo(keyColour.window.get(), QPoint()), car->size());
        int keyedInPhoto = 0, shownInFill = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (isKey(shot.pixel(x, y))) {
                    ++keyedInPhoto;
                    shownInFill += isKey(out.fill.pixel(x, y)) && qRed(out.key.pixel(x, y)) == 255;
                }
        QVERIFY2(keyedInPhoto > 5000, qPrintable(QString::number(keyedInPhoto)));
        QCOMPARE(shownInFill, keyedInPhoto);
    }
};

ZEV_TEST_MAIN(TestFillKey)
#include "test_fill_key.moc"
