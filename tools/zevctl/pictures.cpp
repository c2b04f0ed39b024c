#include "tools/zevctl/pictures.h"
#include "core/text/failure.h"
#include "core/picture/picturefiles.h"

#include <QFile>

#include <vector>

namespace zev::ctl {

namespace {

// 32 bits a pixel, alpha kept when the picture has its own.
QImage pixels32(const QImage &image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The rule of a picture drawn transparent: an opaque bitmap leaves out every
// pixel of its bottom-left colour; other kinds keep their own transparency.
bool keyedWhenTransparent(const QImage &image)
{
    return !image.isNull() && picture::isBitmap(image) && !image.hasAlphaChannel();
}

QRgb bottomLeft(const QImage &image)
{
    return image.pixel(0, image.height() - 1) | 0xFF000000u;
}

// Magenta's hue give or take 20 degrees, saturated and bright enough that a
// chroma keyer set on it takes the pixel too. Without branches: photos are
// noisy, and a megapixel each is the common case.
int nearKeyColour(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const int high = qMax(r, b);
    const int low = qMin(r, b);
    const int spread = high - g;
    return int(g <= low) & int(high >= 102) & int(2 * spread >= high) & int(3 * (low - g) >= 2 * spread);
}

} // namespace

LoadedPicture loadAsPrograms(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    QString path;
    try {
        path = picture::writePictureFile(folder, fileName, bytes);
    } catch (const text::Failure &failure) {
        return {LoadedPicture::Unwritable, failure.message(), {}};
    }
    LoadedPicture loaded;
    try {
        loaded.image = picture::loadPictureFromFolder(folder, fileName);
    } catch (const text::Failure &failure) {
        const bool unknown = failure.message().startsWith(QLatin1String("Unknown picture file extension"));
        loaded = {unknown ? LoadedPicture::UnknownKind : LoadedPicture::Broken, failure.message(), {}};
    }
    QFile::remove(path);
    return loaded;
}

TransparentCut transparentCut(const QImage &image)
{
    if (!keyedWhenTransparent(image))
        return {};
    const QImage rgb = pixels32(image);
    const int w = rgb.width(), h = rgb.height();
    const QRgb key = bottomLeft(rgb);

    enum : quint8 { Other, Key, Reached };
    std::vector<quint8> mask(size_t(w) * size_t(h), Other);
    qint64 removed = 0;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if ((line[x] | 0xFF000000u) == key) {
                mask[size_t(y) * w + x] = Key;
                ++removed;
            }
    }

    // Flood from the border through the removed pixels.
    std::vector<size_t> pending;
    const auto reach = [&](int x, int y) {
        const size_t at = size_t(y) * w + x;
        if (mask[at] == Key) {
            mask[at] = Reached;
            pending.push_back(at);
        }
    };
    for (int x = 0; x < w; ++x)
        reach(x, 0), reach(x, h - 1);
    for (int y = 0; y < h; ++y)
        reach(0, y), reach(w - 1, y);
    qint64 border = 0;
    while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        ++border;
        const int x = int(at % w), y = int(at / w);
        if (x > 0) reach(x - 1, y);
        if (x + 1 < w) reach(x + 1, y);
        if (y > 0) reach(x, y - 1);
        if (y + 1 < h) reach(x, y + 1);
    }
    return {border, removed - border};
}

qint64 keyColourPixels(const QImage &image, bool drawnTransparent)
{
    if (image.isNull())
        return 0;
    const QImage argb = pixels32(image);
    const int w = argb.width(), h = argb.height();
    const bool keyed = drawnTransparent && keyedWhenTransparent(image);
    const QRgb key = bottomLeft(argb);
    qint64 count = 0;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = line[x];
            const int drawn = int(qAlpha(pixel) >= 128) & ~int(keyed & ((pixel | 0xFF000000u) == key));
            count += nearKeyColour(pixel) & drawn;
        }
    }
    return count;
}

} // namespace zev::ctl
