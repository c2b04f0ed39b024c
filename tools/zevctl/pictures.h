#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace zev::ctl {

// A picture from the database in the programs' hands: written under its
// stored name into a folder and read back with their loader.
struct LoadedPicture
{
    enum Stage { Loaded, Unwritable, UnknownKind, Broken } stage = Loaded;
    QString failure; // the programs' own message
    QImage image;
};
LoadedPicture loadAsPrograms(const QString &folder, const QString &fileName, const QByteArray &bytes);

// The pixels that drawing a picture transparent removes (those of its
// bottom-left pixel's colour, in an opaque bitmap; none in other kinds): the
// ones joined to the border are its background, the others holes inside it.
struct TransparentCut
{
    qint64 border = 0;
    qint64 inside = 0;
};
TransparentCut transparentCut(const QImage &image);

// Pixels close enough to the key colour for the mixer to key them out,
// counted on the picture as drawn.
qint64 keyColourPixels(const QImage &image, bool drawnTransparent);

} // namespace zev::ctl
