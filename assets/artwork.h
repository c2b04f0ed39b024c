#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The on-air artwork, painted at run time rather than shipped as bitmaps, so every picture can be rebuilt
// (paint-artwork) and checked. Each function returns an opaque QImage::Format_RGB32 picture. Wherever there
// is no art the pictures show the key colour RGB(255, 0, 255), which the video mixer cuts away; the lamp
// pictures stand on pure white instead (their bottom-left pixel), which the lamp boxes drop when drawing them,
// and the V3 bar has no key colour at all. Edges against the key colour (or the lamps' white) are hard: a
// half-covered pixel is either art or background, never a blend with it, so nothing pink or pale fringes the
// graphics on air. All text is set in the on-air typeface (typeface.h), which needs a QGuiApplication.
namespace zev::artwork {

// How the pictures meet what lies behind them on air. KeyColour: as described above, for the mixer's
// chroma key. Alpha: true transparency for a keyer's fill and key inputs, where nothing is lost to a key
// colour: the art keeps its anti-aliased, soft edges over alpha 0, in ARGB32 premultiplied pictures.
enum class Finish { KeyColour, Alpha };

QImage runBackground();             // 1320 x 600: name bars, column and value strips, lamp box with sockets, logo box
QImage captionBoxLeft();            // 135 x 21: blue caption cell, grey line, dark value cell (lane A)
QImage captionBoxRight();           // 135 x 21: the lane A form mirrored (lane B)
QImage lampPreStage();              // 185 x 185: upper half of the blue disc, on white
QImage lampStage();                 // 185 x 185: lower half of the same disc, on white
QImage lampStart();                 // 179 x 179: green disc, on white
QImage lampDisqualified();          // 179 x 179: amber disc, on white
QImage lampWinner();                // 179 x 179: chequered-flag disc, on white
QImage lampRedLight();              // 364 x 364: red disc, on white
QImage classificationBoard();       // 1320 x 600: wide board with logo box and code picture
QImage classificationBoardNarrow(); // 1320 x 600: header and category bar narrowed, no code picture
QImage v3Bar();                     // 1632 x 104: the one-bar layout, logo box and two rows of cells
QImage cardFrame();                 // 385 x 589: competitor card with the drag-strip scene and the text band
QImage versusEmblem();              // 260 x 262: VS on a dark blue disc with the lightning bolt
QImage logoStrip();                 // 200 x 58: the white logo on the key colour
QImage operatorLogo(QSize size);    // the operator's logo on blue, filling the given size

struct NamedPicture {
    QString name;  // file-friendly, e.g. "run-background"
    QImage image;
};

// Every picture above, painted, in a fixed order (the operator's logo at a showcase size).
QList<NamedPicture> allPictures();

// The programs' icons for the desktop's menu, each named after its program: square pictures of the given
// size with transparent corners (ARGB32, unlike the on-air pictures).
QList<NamedPicture> programIcons(int size);

} // namespace zev::artwork
