// The classification boards: the wide one of the run overlay and the narrow one of the classification screen.

#include "assets/artwork.h"
#include "assets/painting.h"

#include <QPainter>

#include <array>

namespace zev::artwork {

using namespace paint;

namespace {

constexpr QSize kBoardPictureSize(1320, 600);

constexpr int kBoardLeft = 7, kBoardRight = 281;
constexpr int kHeaderTop = 11, kHeaderBottom = 71;
constexpr int kCategoryTop = 78, kCategoryBottom = 103;
constexpr int kBoardBottom = 391;

// Ten rows from row 104, one every 29 px where the labels sit; the last two are a pixel shorter so the table
// ends on row 390, with the board's bottom edge under it.
constexpr int kFirstRowTop = 104;
constexpr std::array kRowHeights = {28, 28, 28, 28, 28, 28, 28, 28, 27, 27};

// Cells of a row, left to right.
constexpr int kNumeralLeft = 8, kNumeralRight = 30;
constexpr int kDividerOneLeft = 31, kDividerOneRight = 35;
constexpr int kNameLeft = 36, kNameRight = 212;
constexpr int kDividerTwoLeft = 213, kDividerTwoRight = 217;
constexpr int kTimeLeft = 218, kTimeRight = 280;

constexpr QRgb kRule = qRgb(0, 24, 78);        // lines between rows and the board's edge
constexpr QRgb kDivider = qRgb(0, 51, 153);
constexpr QRgb kDividerLight = qRgb(40, 104, 214);
constexpr QRgb kGap = qRgb(2, 12, 40);         // between the header and the category bar
constexpr QRgb kGapAccent = qRgb(70, 150, 255);
constexpr int kNumeralPx = 16;

struct RowShade {
    QRgb top, bottom;
};
constexpr RowShade kLighterRow{qRgb(62, 63, 68), qRgb(34, 35, 39)};
constexpr RowShade kDarkerRow{qRgb(40, 41, 45), qRgb(16, 17, 20)};
constexpr RowShade kNumeralCell{qRgb(138, 140, 146), qRgb(82, 84, 90)};

struct BoardStyle {
    int headerRight;       // header and category bar end here
    QRgb headerBlue;
    QRect logoBox;
    QRect logoMarkArea;
    bool codePicture;
};

constexpr BoardStyle kWideBoard{kBoardRight, qRgb(0, 51, 153), span(11, 15, 185, 67), span(18, 19, 178, 63), true};
constexpr BoardStyle kNarrowBoard{217, qRgb(0, 71, 139), span(11, 15, 213, 67), span(20, 19, 204, 63), false};

// The square code picture at the right of the wide header, reaching down over the category bar.
constexpr QRect kCodePicture = span(191, 14, 277, 100);
constexpr int kCodeModules = 25;
constexpr int kCodeModulePx = 3;

void paintHeader(QPainter &p, const BoardStyle &style)
{
    const QRect header = span(kBoardLeft, kHeaderTop, style.headerRight, kHeaderBottom);
    fill(p, header, style.headerBlue);
    // Fine bevel: light top edge, dark bottom edge.
    fill(p, span(header.left(), header.top(), header.right(), header.top()), mix(style.headerBlue, kWhite, 0.35));
    fill(p, span(header.left(), header.bottom(), header.right(), header.bottom()), kRule);
    logoBox(p, style.logoBox, style.logoMarkArea, QRect(), 0);

    const QRect gap = span(kBoardLeft, kHeaderBottom + 1, style.headerRight, kCategoryTop - 1);
    fill(p, gap, kGap);
    fill(p, span(gap.left(), gap.top() + 2, gap.right(), gap.top() + 3), kGapAccent);

    const QRect category = span(kBoardLeft, kCategoryTop, style.headerRight, kCategoryBottom);
    fill(p, category, style.headerBlue);
    fill(p, span(category.left(), category.top(), category.right(), category.top()),
         mix(style.headerBlue, kWhite, 0.22));
}

bool codeModuleIsDark(int row, int col)
{
    const auto inFinder = [](int r, int c, int top, int left) {
        const int dr = r - top, dc = c - left;
        if (dr < -1 || dr > 7 || dc < -1 || dc > 7)
            return -1;               // outside this finder
        if (dr < 0 || dr > 6 || dc < 0 || dc > 6)
            return 0;                // its light separator
        const int ring = std::min({dr, dc, 6 - dr, 6 - dc});
        return ring == 1 ? 0 : 1;    // dark frame, light ring, dark 3 x 3 core
    };
    for (auto [top, left] : {std::pair{0, 0}, std::pair{0, kCodeModules - 7}, std::pair{kCodeModules - 7, 0}}) {
        const int v = inFinder(row, col, top, left);
        if (v >= 0)
            return v == 1;
    }
    if (row == 6 || col == 6)
        return (row + col) % 2 == 0;
    const int ar = row - (kCodeModules - 9), ac = col - (kCodeModules - 9);
    if (ar >= 0 && ar <= 4 && ac >= 0 && ac <= 4) {
        const int ring = std::min({ar, ac, 4 - ar, 4 - ac});
        return ring != 1;
    }
    // The rest looks like data: a fixed hash, so the picture is the same on every build.
    quint32 h = quint32(row) * 73856093u ^ quint32(col) * 19349663u ^ 0x5bd1e995u;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    return (h & 1u) != 0;
}

void paintCodePicture(QPainter &p)
{
    fill(p, kCodePicture, qRgb(250, 250, 250));
    const int quiet = (kCodePicture.width() - kCodeModules * kCodeModulePx) / 2;
    const QPoint origin = kCodePicture.topLeft() + QPoint(quiet, quiet);
    for (int row = 0; row < kCodeModules; ++row)
        for (int col = 0; col < kCodeModules; ++col)
            if (codeModuleIsDark(row, col))
                p.fillRect(origin.x() + col * kCodeModulePx, origin.y() + row * kCodeModulePx, kCodeModulePx,
                           kCodeModulePx, QColor(4, 14, 40));
}

void paintRows(QPainter &p)
{
    const QFont numeralFont = face(kNumeralPx, QFont::Bold);
    int top = kFirstRowTop;
    for (std::size_t i = 0; i < kRowHeights.size(); ++i) {
        const int bottom = top + kRowHeights[i] - 1;
        const RowShade &shade = i % 2 == 0 ? kLighterRow : kDarkerRow;
        verticalGradient(p, span(kNumeralLeft, top, kNumeralRight, bottom), kNumeralCell.top, kNumeralCell.bottom);
        verticalGradient(p, span(kNameLeft, top, kNameRight, bottom), shade.top, shade.bottom);
        verticalGradient(p, span(kTimeLeft, top, kTimeRight, bottom), shade.top, shade.bottom);
        for (auto [left, right] : {std::pair{kDividerOneLeft, kDividerOneRight},
                                   std::pair{kDividerTwoLeft, kDividerTwoRight}}) {
            fill(p, span(left, top, right, bottom), kDivider);
            fill(p, span(left + 1, top, left + 1, bottom), kDividerLight);
        }
        caption(p, QString::number(i + 1), numeralFont, kWhite, span(kNumeralLeft, top, kNumeralRight, bottom),
                Qt::AlignHCenter);
        // The line under the row (the board's bottom edge under the last one).
        fill(p, span(kNumeralLeft, bottom + 1, kTimeRight, bottom + 1), kRule);
        top = bottom + 2;
    }
    fill(p, span(kBoardLeft, kFirstRowTop, kBoardLeft, kBoardBottom), kRule);
    fill(p, span(kBoardRight, kFirstRowTop, kBoardRight, kBoardBottom), kRule);
}

QImage board(const BoardStyle &style, Finish finish)
{
    QImage art = artLayer(kBoardPictureSize);
    QPainter p(&art);
    paintHeader(p, style);
    paintRows(p);
    if (style.codePicture)
        paintCodePicture(p);
    p.end();
    return finished(art, kKey, kEdgeMatte, finish, kDropShadow);
}

} // namespace

QImage classificationBoard(Finish finish)
{
    return board(kWideBoard, finish);
}

QImage classificationBoardNarrow(Finish finish)
{
    return board(kNarrowBoard, finish);
}

} // namespace zev::artwork
