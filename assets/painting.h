#pragma once

// Drawing helpers shared by every picture of the artwork: exact-edged gradient fills, the finishing of a
// picture for either finish, text placed by its ink, glass lamp discs and the operator's mark.

#include "assets/artwork.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <initializer_list>

namespace zev::artwork::paint {

inline constexpr QRgb kKey = qRgb(255, 0, 255);
inline constexpr QRgb kPaper = qRgb(255, 255, 255);
inline constexpr QRgb kWhite = qRgb(255, 255, 255);
// What a half-covered edge pixel next to the key colour is blended with: a near-black navy reads as a fine
// dark rim over any camera picture.
inline constexpr QRgb kEdgeMatte = qRgb(6, 10, 24);

// The layouts give inclusive pixel ranges; writing the rectangles the same way keeps them checkable by eye.
constexpr QRect span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRgb mix(QRgb from, QRgb to, qreal t);
QColor withAlpha(QRgb colour, int alpha);

// Art is painted anti-aliased on a transparent layer and then flattened onto its background.
QImage artLayer(QSize size);
// Opaque RGB32 result. Pixels at least half covered become art (partly covered ones blended with edgeMatte
// instead of the background); the rest become the background. Art never comes out as the background colour
// itself, so "drawn transparent" and the keyer only ever drop background.
QImage flatten(const QImage &art, QRgb background, QRgb edgeMatte);

// The shadow a picture casts on the camera picture in the Alpha finish, so that graphics lift off it: the
// art's own outline moved by `offset`, blurred by three box passes of `blur` pixels and darkened to
// `opacity` (0 to 255) under fully covered art. It stays inside the picture: the layouts depend on its size.
struct Shadow {
    QPoint offset;
    int blur;
    int opacity;
};
inline constexpr Shadow kNoShadow{{0, 0}, 0, 0};
inline constexpr Shadow kDropShadow{{2, 2}, 2, 88};
// Near-black navy, as the edge matte: a shadow with a hint of the graphics' blue rather than grey.
inline constexpr QRgb kShadowColour = qRgb(0, 4, 16);

// The picture as it goes on air. KeyColour: flatten() onto the background (the shadow is not used: the key
// would cut it hard). Alpha: the art layer itself, ARGB32 premultiplied, over its shadow; wherever the art is
// fully covered the pixels are the art's own, so both finishes show the same colours inside the graphics.
QImage finished(const QImage &art, QRgb background, QRgb edgeMatte, Finish finish, const Shadow &shadow);

struct Stop {
    qreal at;
    QRgb colour;
};
// Row-by-row ramps: the first row gets exactly the first colour and the last row exactly the last one.
void verticalRamp(QPainter &p, const QRect &area, std::initializer_list<Stop> stops);
void verticalGradient(QPainter &p, const QRect &area, QRgb top, QRgb bottom);
void fill(QPainter &p, const QRect &area, QRgb colour);

QFont face(int pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);

// Draws text so that its ink (not its advance box) is aligned in `box` (left, centre or right, with
// Qt::AlignLeft / AlignHCenter / AlignRight), and its capital height is centred vertically in it. Letters the
// face lacks but that are a base letter with a cedilla are drawn as the letter plus a drawn cedilla.
void caption(QPainter &p, const QString &text, const QFont &font, QRgb colour, const QRect &box,
             Qt::Alignment horizontal);

// One lamp lens: dark outline ring, the body painted by `body` inside it, then the glass shading (edge
// falloff, window highlight and glint, a faint reflection at the bottom) over it.
using BodyPainter = std::function<void(QPainter &, const QPointF &centre, qreal radius)>;
void lampLens(QPainter &p, const QPointF &centre, qreal radius, qreal outlineWidth, QRgb outline,
              const BodyPainter &body);
// A lens body of one colour: bright core towards the top left, deep colour at the rim.
BodyPainter glowingBody(QRgb core, QRgb body, QRgb rim);

// A recessed, unlit lamp socket on a flat panel: barely darker than the panel, with a bevelled rim.
void lampSocket(QPainter &p, const QRectF &bounds, QRgb panel);

// The operator's mark (speed lines, the ZEV wordmark and a swoosh), fitted and centred in `bounds`.
void operatorMark(QPainter &p, const QRectF &bounds, QRgb letters, QRgb accent);
// A blue logo box: gradient panel with a bevel, the mark in `markArea` and, when clockSlot is not empty, a
// darker slot for the clock (rounded by slotRadius).
void logoBox(QPainter &p, const QRect &box, const QRect &markArea, const QRect &clockSlot, qreal slotRadius);

} // namespace zev::artwork::paint
