#pragma once
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

// A photo of noise as a camera would hand it over: large (several MB at this
// size) and not compressible. Different seeds give different photos.
inline QByteArray noisePhoto(quint32 seed, const char *format, QSize size = {1600, 1200})
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        random.fillRange(line, image.width());
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}
