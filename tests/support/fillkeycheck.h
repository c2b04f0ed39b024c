#pragma once
// The fill and key of a screen held against its key-colour picture in the
// same state: the key black where the mixer would key the colour out and
// white where it shows art, grey only at smoothed edges and soft shadows
// beside the art; the fill the key-colour picture wherever the key is white,
// and never brighter than its key (it is premultiplied over black).
#include "tests/support/onscreen.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <QTest>
#include <QWidget>

namespace fillkey {

using namespace onscreen;

struct Outputs
{
    QImage fill;
    QImage key;
};

// The fill and key a keyer gets from a picture with true alpha.
inline Outputs splitAlpha(const QImage &alpha)
{
    const QImage premultiplied = alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Outputs out{QImage(alpha.size(), QImage::Format_RGB32), QImage(alpha.size(), QImage::Format_RGB32)};
    for (int y = 0; y < alpha.height(); ++y)
        for (int x = 0; x < alpha.width(); ++x) {
            const QRgb pixel = premultiplied.pixel(x, y);
            out.fill.setPixel(x, y, pixel | 0xFF000000u);
            out.key.setPixel(x, y, qRgb(qAlpha(pixel), qAlpha(pixel), qAlpha(pixel)));
        }
    return out;
}

// The diagnostic views and controls: drawn by the style, with texts that
// differ between two rigs; the on-air picture is the rest.
inline QRegion onAirArea(QWidget &window)
{
    QRegion area(window.rect());
    for (QWidget *child : window.findChildren<QWidget *>())
        if (child->isVisibleTo(&window) && (qobject_cast<QAbstractScrollArea *>(child) || qobject_cast<QAbstractButton *>(child)))
            area -= QRect(child->mapTo(&window, QPoint()), child->size());
    return area;
}

// Pixels within `reach` of an art pixel of the key-colour picture: where a
// smoothed edge or a shadow may fall over what the mixer would key out.
inline QImage nearArt(const QImage &keyColour, int reach)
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

inline Tally tally(const QImage &keyColour, const QRegion &onAir, const Outputs &out)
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

inline void checkAgainstKeyColour(const QImage &keyColour, const QRegion &onAir, const Outputs &out)
{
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
    const Tally t = tally(keyColour, onAir, out);
    qInfo("%s", qPrintable(t.text()));
    QVERIFY2(t.art > 0, qPrintable(t.text()));
    QCOMPARE(t.fillOverKey, 0);                      // premultiplied over black
    QCOMPARE(t.keyedAwayFromArt, 0);                 // black, but for edges and shadows beside the art
    QVERIFY2(t.partial > 0 || t.keyed == 0, qPrintable(t.text())); // the edges are soft
    // White and the same colour, but at edges: a hard edge of the key-colour
    // art and a smoothed one of the alpha art, or text smoothed over alpha
    // and not on the key colour, do not cover the same pixels.
    QVERIFY2(t.artUnder <= t.art / 200, qPrintable(t.text()));
    QVERIFY2(t.fillDiffers <= t.art / 200, qPrintable(t.text()));
}

} // namespace fillkey
