#pragma once
// What a grab of an on-air screen shows, read the same way by every suite:
// colour classes wide enough for the artwork's shading and the text's
// smoothing, counts over boxes, and the texts and pictures the screens are
// given (times as the locale writes them, pictures as the database holds them).
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QString>

#include <utility>

namespace onscreen {

inline bool near(QRgb pixel, QColor colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
        && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

inline QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

inline bool isKey(QRgb p) { return qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255; }
inline bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
inline bool isDark(QRgb p) { return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; }
inline bool isRed(QRgb p) { return qRed(p) > 130 && qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; }
inline bool isGreen(QRgb p) { return qGreen(p) > 120 && qGreen(p) > qRed(p) + 50 && qGreen(p) > qBlue(p) + 50; }
inline bool isBlue(QRgb p) { return qBlue(p) > 120 && qBlue(p) > qRed(p) + 50; }
inline bool isAmber(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) > 80 && qGreen(p) < qRed(p) - 20 && qBlue(p) < qGreen(p) - 40;
}
inline bool isPaleGrey(QRgb p)
{
    const int low = qMin(qRed(p), qMin(qGreen(p), qBlue(p))), high = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
    return low > 140 && high - low < 30;
}

using PixelTest = bool (*)(QRgb);

inline int count(const QImage &image, QRect box, PixelTest test)
{
    int hits = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            hits += test(image.pixel(x, y));
    return hits;
}

inline double share(const QImage &image, QRect box, PixelTest test)
{
    return double(count(image, box, test)) / (box.width() * box.height());
}

// The columns where a box holds pixels that pass the test: first and last, or -1.
inline std::pair<int, int> inkColumns(const QImage &image, QRect box, PixelTest test)
{
    int first = -1, last = -1;
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (test(image.pixel(x, y))) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

// The brightest pixel of a box: in a text of bold strokes, the text's own colour.
inline QRgb brightest(const QImage &image, QRect box)
{
    QRgb best = image.pixel(box.topLeft());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) > qGray(best))
                best = image.pixel(x, y);
    return best;
}

// A time written with a point, as the screens show it in this locale.
inline QString localised(QString time)
{
    return time.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// A picture as the database holds it: the bytes of an image file.
inline QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace onscreen
