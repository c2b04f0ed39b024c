// The V3 bar: the whole run overlay in one strip of two rows.

#include "assets/artwork.h"
#include "assets/painting.h"

#include <QPainter>
#include <QStringView>

#include <array>

namespace zev::artwork {

using namespace paint;

namespace {

// Every rectangle below is given in the pixels of this 1632 by 104 strip; the last column ends at
// 1619.
constexpr QSize kBarSize(1632, 104);
constexpr QRgb kBarBackground = qRgb(26, 27, 29);

constexpr QRect kLogoBox = span(4, 4, 158, 99);
constexpr QRect kLogoMarkArea = span(14, 12, 148, 64);
// The clock (lblHora, columns 35 to 131, rows 74 to 88) reads from an inset slot.
constexpr QRect kClockSlot = span(28, 72, 138, 90);

constexpr int kCaptionTop = 5, kCaptionBottom = 21;
constexpr int kCaptionPx = 14;

struct LaneRow {
    int top, bottom;
    char16_t letter;
};
// Lane index 0 is the upper row and 1 the lower. kLampTops is indexed by the same lane number, so
// both arrays must keep the same length and order.
constexpr std::array kLaneRows = {LaneRow{25, 59, u'E'}, LaneRow{61, 95, u'D'}};
constexpr int kLetterPx = 20;

enum class Cell { Letter, Lamp, Text };
struct Column {
    int left, right;
    Cell kind;
    QStringView caption;
};
// Cell kind decides how a column's two lane cells are filled. Only columns with a caption get a
// heading above the lanes, so the letter and lamp columns have none.
constexpr std::array kColumns = {
    Column{165, 185, Cell::Letter, {}},
    Column{188, 222, Cell::Lamp, {}},
    Column{224, 517, Cell::Text, u"PILOTO"},
    Column{519, 685, Cell::Text, u"CATEGORIA"},
    Column{692, 815, Cell::Text, u"REAÇÃO"},
    Column{818, 941, Cell::Text, u"60FT"},
    Column{944, 1067, Cell::Text, u"100M"},
    Column{1069, 1193, Cell::Text, u"201M"},
    Column{1195, 1319, Cell::Text, u"KM/H"},
    Column{1321, 1444, Cell::Text, u"TOTAL"},
    Column{1447, 1570, Cell::Text, u"STATUS"},
    Column{1573, 1619, Cell::Text, u"POS"},
};

// The 32 px lamp pictures are drawn at column 190 and rows 26 (lane A) and 62 (lane B).
constexpr int kLampLeft = 190, kLampSide = 32;
constexpr std::array kLampTops = {26, 62};

constexpr QRgb kCellHighlight = qRgb(100, 172, 236);
constexpr QRgb kCellTop = qRgb(44, 128, 204);
constexpr QRgb kCellBottom = qRgb(12, 50, 100);
constexpr QRgb kLetterCellTop = qRgb(70, 160, 236);
constexpr QRgb kLetterCellBottom = qRgb(20, 76, 150);

// The second stop sits one row's step down the ramp: for a cell 35 rows tall it is 1/34 ≈ 0.029,
// so the 40% white mix only lights the top edge before the cell runs from top to bottom colour.
void paintCell(QPainter &p, const QRect &cell, QRgb top, QRgb bottom)
{
    verticalRamp(p, cell, {{0.0, mix(top, kWhite, 0.4)}, {1.0 / (cell.height() - 1), top}, {1.0, bottom}});
}

} // namespace

QImage v3Bar(Finish finish)
{
    QImage art = artLayer(kBarSize);
    QPainter p(&art);
    fill(p, QRect(QPoint(0, 0), kBarSize), kBarBackground);

    logoBox(p, kLogoBox, kLogoMarkArea, kClockSlot, 4);

    const QFont captionFont = face(kCaptionPx, QFont::Bold);
    const QFont letterFont = face(kLetterPx, QFont::Bold);
    for (const Column &column : kColumns) {
        if (!column.caption.isEmpty())
            caption(p, column.caption.toString(), captionFont, kWhite,
                    span(column.left, kCaptionTop, column.right, kCaptionBottom), Qt::AlignHCenter);
        // Each column paints its cell in both lanes before moving on, so the bar is built column
        // by column.
        for (std::size_t lane = 0; lane < kLaneRows.size(); ++lane) {
            const LaneRow &row = kLaneRows[lane];
            const QRect cell = span(column.left, row.top, column.right, row.bottom);
            switch (column.kind) {
            case Cell::Letter:
                paintCell(p, cell, kLetterCellTop, kLetterCellBottom);
                caption(p, QString(QChar(row.letter)), letterFont, kWhite, cell, Qt::AlignHCenter);
                break;
            case Cell::Lamp:
                paintCell(p, cell, kCellTop, kCellBottom);
                // The socket is placed from kLampLeft and kLampTops, not from the cell, so it sits
                // at column 190 inside the 188 to 222 lamp cell.
                lampSocket(p, QRectF(kLampLeft, kLampTops[lane], kLampSide, kLampSide), kCellBottom);
                break;
            case Cell::Text:
                paintCell(p, cell, kCellTop, kCellBottom);
                break;
            }
        }
    }
    p.end();
    // Opaque in both finishes: the bar is its own backdrop from edge to edge, with no room for a shadow.
    return finished(art, kKey, kEdgeMatte, finish, kNoShadow);
}

} // namespace zev::artwork
