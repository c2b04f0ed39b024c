// The programs' icons for the desktop's menu: the operator's blue tile with its mark, over a sign of
// what each program shows.

#include "assets/artwork.h"
#include "assets/painting.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace zev::artwork {

using namespace paint;

namespace {

// Designed on a 256 grid and scaled to the size asked for.
constexpr qreal kGrid = 256;
constexpr QRect kTile(8, 8, 240, 240);
constexpr qreal kTileRadius = 44;
constexpr QRect kMarkArea(40, 26, 176, 70);
constexpr QRectF kSignArea(30, 106, 196, 118);
constexpr QRgb kGold = qRgb(255, 186, 24);
constexpr QRgb kCell = qRgb(214, 230, 250);
constexpr QRgb kWell = qRgb(4, 22, 64);

void well(QPainter &p, const QRectF &area)
{
    QPainterPath path;
    path.addRoundedRect(area, 14, 14);
    p.fillPath(path, withAlpha(kWell, 200));
}

// Both lanes' start lamps lit.
void startLamps(QPainter &p)
{
    well(p, kSignArea);
    const qreal r = 40, y = kSignArea.center().y();
    lampLens(p, QPointF(kSignArea.center().x() - 48, y), r, 5, qRgb(6, 10, 24),
             glowingBody(qRgb(220, 255, 200), qRgb(40, 200, 60), qRgb(8, 80, 20)));
    lampLens(p, QPointF(kSignArea.center().x() + 48, y), r, 5, qRgb(6, 10, 24),
             glowingBody(qRgb(220, 255, 200), qRgb(40, 200, 60), qRgb(8, 80, 20)));
}

// The one bar of two rows: a lamp, cells of times and the position at the end of each.
void twoRowBar(QPainter &p)
{
    well(p, kSignArea);
    for (int row = 0; row < 2; ++row) {
        const qreal top = kSignArea.top() + 22 + row * 44;
        lampLens(p, QPointF(kSignArea.left() + 24, top + 15), 13, 3, qRgb(6, 10, 24),
                 glowingBody(qRgb(220, 255, 200), qRgb(40, 200, 60), qRgb(8, 80, 20)));
        for (int cell = 0; cell < 4; ++cell) {
            QPainterPath box;
            box.addRoundedRect(QRectF(kSignArea.left() + 46 + cell * 30, top + 4, 26, 22), 4, 4);
            p.fillPath(box, QColor(kCell));
        }
        QPainterPath place;
        place.addRoundedRect(QRectF(kSignArea.right() - 32, top, 24, 30), 5, 5);
        p.fillPath(place, QColor(kGold));
    }
}

// The classification: positions and the lines of names, shorter down the page.
void classification(QPainter &p)
{
    well(p, kSignArea);
    const qreal lengths[] = {120, 104, 88};
    for (int row = 0; row < 3; ++row) {
        const qreal top = kSignArea.top() + 14 + row * 34;
        QPainterPath place;
        place.addRoundedRect(QRectF(kSignArea.left() + 16, top, 26, 26), 5, 5);
        p.fillPath(place, QColor(kGold));
        QPainterPath line;
        line.addRoundedRect(QRectF(kSignArea.left() + 52, top + 6, lengths[row], 14), 7, 7);
        p.fillPath(line, QColor(kCell));
    }
}

// The face-off screen's own emblem, its key colour left out.
void versus(QPainter &p)
{
    const QImage emblem = versusEmblem();
    QImage cut = emblem.convertToFormat(QImage::Format_ARGB32);
    cut.setAlphaChannel(emblem.createMaskFromColor(kKey, Qt::MaskOutColor).convertToFormat(QImage::Format_Grayscale8));
    QRectF target(QPointF(0, 0), QSizeF(cut.size()).scaled(kSignArea.size() + QSizeF(10, 10), Qt::KeepAspectRatio));
    target.moveCenter(kSignArea.center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, cut);
}

struct IconSign {
    const char *program;
    std::function<void(QPainter &)> paint;
};

const IconSign kSigns[] = {
    {"tempos-tv", startLamps},
    {"tempos-tv-v3", twoRowBar},
    {"class-tv", classification},
    {"tela-lista", versus},
};

QImage icon(const IconSign &sign, int size)
{
    // Painted no smaller than its grid, then scaled: the row-by-row ramps leave rows half covered (and
    // the tile see-through) when painted shrunk.
    const int canvas = qMax(size, int(kGrid));
    QImage art = artLayer(QSize(canvas, canvas));
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(canvas / kGrid, canvas / kGrid);
    logoBox(p, kTile, kMarkArea, QRect(), 0);
    sign.paint(p);
    // Round the tile's corners off: everything outside them becomes transparent.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(kTile), kTileRadius, kTileRadius);
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, kGrid, kGrid));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(outside.subtracted(rounded), Qt::transparent);
    p.end();
    return canvas == size ? art : art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QList<NamedPicture> programIcons(int size)
{
    QList<NamedPicture> icons;
    for (const IconSign &sign : kSigns)
        icons.append({QString::fromLatin1(sign.program), icon(sign, size)});
    return icons;
}

} // namespace zev::artwork
