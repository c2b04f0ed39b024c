#pragma once
#include <QByteArray>
#include <QImage>

namespace zev::picture {

enum class MetafileKind { Wmf, Emf };

// Draws a Windows metafile at its own size: the frame it declares, at 96 dpi,
// on a transparent background. Records the renderer cannot draw are left out;
// the rest still draws. A null image when the bytes are not a whole metafile
// of that kind, or when its frame would need more than `limitMb` to draw.
QImage decodeMetafile(const QByteArray &bytes, MetafileKind kind, int limitMb);

} // namespace zev::picture
