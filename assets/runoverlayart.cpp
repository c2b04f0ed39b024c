// The run overlay's pictures: the background band, the caption boxes and the lamp pictures.

#include "assets/artwork.h"
#include "assets/painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace zev::artwork {

using namespace paint;

namespace {

// --- Run background -------------------------------------------------------------------------------------

constexpr QSize kRunBackgroundSize(1320, 600);

constexpr QRgb kNameBarTop = qRgb(38, 118, 189);
constexpr QRgb kNameBarBottom = qRgb(24, 79, 126);
constexpr QRgb kStripTop = qRgb(62, 62, 64);
constexpr QRgb kStripBottom = qRgb(0, 0, 0);
constexpr QRgb kCellDivider = qRgb(10, 38, 66);
constexpr QRgb kLampBoxGrey = qRgb(51, 51, 51);

constexpr int kNameBarTopRow = 7, kNameBarBottomRow = 38;
constexpr int kStripTopRow = 39, kStripBottomRow = 52;
constexpr int kValueTopRow = 53, kValueBottomRow = 75;

struct LaneBand {
    int nameLeft, nameRight;         // name bar columns
    int stripLeft, stripRight;       // column strip and value strip columns
    std::array<int, 4> captionLeft;  // where VEICULO, NUM, CATEGORIA and BAT start
    std::array<int, 3> dividers;     // lines between the value cells
};

constexpr std::array kLanes = {
    LaneBand{7, 515, 7, 424, {11, 179, 224, 384}, {175, 219, 380}},
    LaneBand{804, 1312, 895, 1312, {899, 1067, 1111, 1272}, {1063, 1107, 1268}},
};
constexpr std::array kColumnCaptions = {"VEICULO", "NUM", "CATEGORIA", "BAT"};
constexpr int kColumnCaptionPx = 10;

constexpr QRect kLampBox = span(516, 7, 803, 62);
// Under the lamp pictures of lane A and lane B.
constexpr std::array kLampSockets = {span(538, 14, 579, 55), span(740, 14, 781, 55)};
constexpr QRect kLogoBox = span(601, 7, 718, 61);
constexpr QRect kLogoMarkArea = span(607, 10, 712, 44);
// The clock (lblHora, rows 48 to 61) sits in a darker strip along the bottom of the logo box.
constexpr QRect kClockStrip = span(602, 47, 717, 60);

void paintLaneBand(QPainter &p, const LaneBand &lane)
{
    verticalGradient(p, span(lane.nameLeft, kNameBarTopRow, lane.nameRight, kNameBarBottomRow), kNameBarTop,
                     kNameBarBottom);
    const QRect strip = span(lane.stripLeft, kStripTopRow, lane.stripRight, kStripBottomRow);
    verticalGradient(p, strip, kStripTop, kStripBottom);
    verticalGradient(p, span(lane.stripLeft, kValueTopRow, lane.stripRight, kValueBottomRow), kNameBarTop,
                     kNameBarBottom);
    for (int column : lane.dividers)
        fill(p, span(column, kValueTopRow, column, kValueBottomRow), kCellDivider);

    const QFont font = face(kColumnCaptionPx, QFont::Bold);
    for (std::size_t i = 0; i < kColumnCaptions.size(); ++i) {
        const QRect box = span(lane.captionLeft[i], kStripTopRow, lane.stripRight, kStripBottomRow);
        caption(p, QString::fromLatin1(kColumnCaptions[i]), font, kWhite, box, Qt::AlignLeft);
    }
}

void paintLampBox(QPainter &p)
{
    fill(p, kLampBox, kLampBoxGrey);
    for (const QRect &socket : kLampSockets)
        lampSocket(p, QRectF(socket), kLampBoxGrey);
    logoBox(p, kLogoBox, kLogoMarkArea, kClockStrip, 0);
}

// --- Caption boxes --------------------------------------------------------------------------------------

constexpr QSize kCaptionBoxSize(135, 21);
constexpr QRect kCaptionCell = span(0, 0, 60, 20);
constexpr QRect kCaptionLine = span(61, 0, 61, 20);
constexpr QRect kValueCell = span(62, 0, 134, 20);

// --- Lamps ----------------------------------------------------------------------------------------------

struct LampTint {
    QRgb core, body, rim;
};

constexpr QRgb kLensOutline = qRgb(12, 18, 34);
constexpr LampTint kBlue{qRgb(150, 210, 255), qRgb(24, 112, 232), qRgb(6, 36, 120)};
constexpr LampTint kGreen{qRgb(190, 255, 170), qRgb(36, 196, 64), qRgb(4, 84, 24)};
constexpr LampTint kAmber{qRgb(255, 240, 160), qRgb(255, 166, 10), qRgb(150, 70, 0)};
constexpr LampTint kRed{qRgb(255, 170, 150), qRgb(226, 26, 22), qRgb(104, 0, 4)};
constexpr QRgb kFlagLight = qRgb(238, 238, 240);
constexpr QRgb kFlagDark = qRgb(16, 16, 20);
constexpr int kFlagSquares = 6;      // across the lens
constexpr qreal kFlagWave = 0.16;     // how far the cloth bends, in squares
constexpr qreal kFlagFold = 1.1;      // radians of fold per square

// The lens fills its picture but for a hair of white, so the shrink-fitted lamp fills its socket.
constexpr qreal kLensMargin = 2.0;
constexpr qreal kOutlineShare = 0.028; // of the picture's width

QImage lampPicture(int side, const BodyPainter &body)
{
    QImage art = artLayer(QSize(side, side));
    QPainter p(&art);
    const QPointF centre(side / 2.0, side / 2.0);
    const qreal radius = side / 2.0 - kLensMargin;
    lampLens(p, centre, radius, side * kOutlineShare, kLensOutline, body);
    p.end();
    return art;
}

// The lamps sit in their sockets, so they cast no shadow.
QImage finishedLamp(const QImage &art, Finish finish)
{
    return finished(art, kPaper, kLensOutline, finish, kNoShadow);
}

QImage tintedLamp(int side, const LampTint &tint, Finish finish)
{
    return finishedLamp(lampPicture(side, glowingBody(tint.core, tint.body, tint.rim)), finish);
}

// The pre-stage and stage pictures are the two halves of one lens. Both carry a few rows past the middle, so
// the two shown together leave no seam however the lamp boxes scale them; at the 40 px they are shown at,
// the overlap is well under a pixel.
constexpr int kPreStageSide = 185;
constexpr int kLensMiddleRow = kPreStageSide / 2;
constexpr int kHalfOverlap = 3;

QImage halfOfBlueLens(bool upper, Finish finish)
{
    QImage art = lampPicture(kPreStageSide, glowingBody(kBlue.core, kBlue.body, kBlue.rim));
    QPainter p(&art);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    if (upper)
        p.fillRect(span(0, kLensMiddleRow + kHalfOverlap + 1, kPreStageSide - 1, kPreStageSide - 1), Qt::transparent);
    else
        p.fillRect(span(0, 0, kPreStageSide - 1, kLensMiddleRow - kHalfOverlap - 1), Qt::transparent);
    p.end();
    return finishedLamp(art, finish);
}

} // namespace

QImage runBackground(Finish finish)
{
    QImage art = artLayer(kRunBackgroundSize);
    QPainter p(&art);
    for (const LaneBand &lane : kLanes)
        paintLaneBand(p, lane);
    paintLampBox(p);
    p.end();
    return finished(art, kKey, kEdgeMatte, finish, kDropShadow);
}

QImage captionBoxLeft(Finish finish)
{
    QImage art = artLayer(kCaptionBoxSize);
    QPainter p(&art);
    verticalRamp(p, kCaptionCell, {{0.0, qRgb(92, 168, 232)}, {0.08, qRgb(44, 134, 210)}, {1.0, qRgb(16, 64, 118)}});
    fill(p, kCaptionLine, qRgb(150, 150, 154));
    verticalRamp(p, kValueCell, {{0.0, qRgb(104, 104, 108)}, {0.08, qRgb(66, 66, 70)}, {1.0, qRgb(0, 0, 0)}});
    p.end();
    // Art from edge to edge, stacked one under another: a shadow would not show.
    return finished(art, kKey, kEdgeMatte, finish, kNoShadow);
}

QImage captionBoxRight(Finish finish)
{
    // Lane B reads from the outside in as lane A does, so its box is lane A's seen in a mirror.
    return captionBoxLeft(finish).mirrored(true, false);
}

QImage lampPreStage(Finish finish)
{
    return halfOfBlueLens(true, finish);
}

QImage lampStage(Finish finish)
{
    return halfOfBlueLens(false, finish);
}

QImage lampStart(Finish finish)
{
    return tintedLamp(179, kGreen, finish);
}

QImage lampDisqualified(Finish finish)
{
    return tintedLamp(179, kAmber, finish);
}

QImage lampRedLight(Finish finish)
{
    return tintedLamp(364, kRed, finish);
}

QImage lampWinner(Finish finish)
{
    const BodyPainter flag = [](QPainter &p, const QPointF &centre, qreal r) {
        // The chequer waves: each square is bent along the cloth's folds, and the folds catch the light.
        const qreal cell = 2 * r / kFlagSquares;
        const QPointF corner(centre.x() - r, centre.y() - r);
        const auto cloth = [&](qreal col, qreal row) {
            return QPointF(corner.x() + col * cell + kFlagWave * cell * std::sin(row * 0.9 + 0.6),
                           corner.y() + row * cell + kFlagWave * cell * std::sin(col * kFlagFold + 0.3));
        };
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(corner, QSizeF(2 * r, 2 * r)), QColor(kFlagLight));
        p.setBrush(QColor(kFlagDark));
        constexpr int kEdgeSteps = 6;
        for (int row = -1; row <= kFlagSquares; ++row)
            for (int col = -1; col <= kFlagSquares; ++col) {
                if ((row + col + 2) % 2 == 0)
                    continue;
                QPolygonF square;
                for (int k = 0; k < kEdgeSteps; ++k)
                    square << cloth(col + qreal(k) / kEdgeSteps, row);
                for (int k = 0; k < kEdgeSteps; ++k)
                    square << cloth(col + 1, row + qreal(k) / kEdgeSteps);
                for (int k = 0; k < kEdgeSteps; ++k)
                    square << cloth(col + 1 - qreal(k) / kEdgeSteps, row + 1);
                for (int k = 0; k < kEdgeSteps; ++k)
                    square << cloth(col, row + 1 - qreal(k) / kEdgeSteps);
                p.drawPolygon(square);
            }
        QLinearGradient folds(corner, corner + QPointF(2 * r, 0));
        for (int i = 0; i <= 24; ++i) {
            const qreal t = i / 24.0;
            const qreal slope = std::cos(t * kFlagSquares * kFlagFold + 0.3);
            // Faces turned to the light brighten, faces turned away darken.
            folds.setColorAt(t, slope > 0 ? QColor(255, 255, 255, int(40 * slope))
                                          : QColor(0, 0, 30, int(-70 * slope)));
        }
        p.fillRect(QRectF(corner, QSizeF(2 * r, 2 * r)), folds);
    };
    return finishedLamp(lampPicture(179, flag), finish);
}

} // namespace zev::artwork
