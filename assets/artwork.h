#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The on-air artwork, painted at run time rather than shipped as bitmaps, so every picture can be rebuilt
// (paint-artwork) and checked. Every function paints in either finish below, at the same size in both.
// All text is set in the on-air typeface (typeface.h), which needs a QGuiApplication.
namespace zev::artwork {

// How the pictures meet what lies behind them on air.
// KeyColour, for the mixer's chroma key: opaque QImage::Format_RGB32 pictures showing the key colour
// RGB(255, 0, 255) wherever there is no art; the lamp pictures stand on pure white instead (their bottom-left
// pixel), which the lamp boxes drop when drawing them, and the V3 bar has no key colour at all. Edges against
// the key colour (or the lamps' white) are hard: a half-covered pixel is either art or background, never a
// blend with it, so nothing pink or pale fringes the graphics on air.
// Alpha, for a keyer's fill and key inputs, where nothing is lost to a key colour: ARGB32 premultiplied
// pictures, clear wherever there is no art (the lamps' white included), with the art's anti-aliased edges and,
// under the bars, boards, cards, emblem and logo strip, a faint soft shadow. Inside the art the colours are
// those of the KeyColour pictures; the V3 bar and the caption boxes, art from edge to edge, stay opaque.
enum class Finish { KeyColour, Alpha };

// 1320 x 600: name bars, column and value strips, lamp box with sockets, logo box
QImage runBackground(Finish finish = Finish::KeyColour);
// 135 x 21: blue caption cell, grey line, dark value cell (lane A)
QImage captionBoxLeft(Finish finish = Finish::KeyColour);
// 135 x 21: the lane A form mirrored (lane B)
QImage captionBoxRight(Finish finish = Finish::KeyColour);
// 185 x 185: upper half of the blue disc, on white
QImage lampPreStage(Finish finish = Finish::KeyColour);
// 185 x 185: lower half of the same disc, on white
QImage lampStage(Finish finish = Finish::KeyColour);
// 179 x 179: green disc, on white
QImage lampStart(Finish finish = Finish::KeyColour);
// 179 x 179: amber disc, on white
QImage lampDisqualified(Finish finish = Finish::KeyColour);
// 179 x 179: chequered-flag disc, on white
QImage lampWinner(Finish finish = Finish::KeyColour);
// 364 x 364: red disc, on white
QImage lampRedLight(Finish finish = Finish::KeyColour);
// 1320 x 600: wide board with logo box and code picture
QImage classificationBoard(Finish finish = Finish::KeyColour);
// 1320 x 600: header and category bar narrowed, no code picture
QImage classificationBoardNarrow(Finish finish = Finish::KeyColour);
// 1632 x 104: the one-bar layout, logo box and two rows of cells
QImage v3Bar(Finish finish = Finish::KeyColour);
// 385 x 589: competitor card with the drag-strip scene and the text band
QImage cardFrame(Finish finish = Finish::KeyColour);
// 260 x 262: VS on a dark blue disc with the lightning bolt
QImage versusEmblem(Finish finish = Finish::KeyColour);
// 200 x 58: the white logo on the key colour
QImage logoStrip(Finish finish = Finish::KeyColour);
// the operator's logo on blue, filling the given size
QImage operatorLogo(QSize size, Finish finish = Finish::KeyColour);

struct NamedPicture {
    QString name;  // file-friendly, e.g. "run-background"
    QImage image;
};

// Every picture above, painted in the given finish, in a fixed order (the operator's logo at a showcase size).
QList<NamedPicture> allPictures(Finish finish = Finish::KeyColour);

// The programs' icons for the desktop's menu, each named after its program: square pictures of the given
// size with transparent corners (ARGB32, unlike the on-air pictures).
QList<NamedPicture> programIcons(int size);

} // namespace zev::artwork
