// The face-off screen's competitor card: a dusk drag-strip scene over a dark blue text band.

#include "assets/artwork.h"
#include "assets/painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace zev::artwork {

using namespace paint;

namespace {

// Every painter call below uses these card coordinates directly; the card's outline is this
// rectangle with each corner cut off by kCardChamfer.
constexpr QSize kCardSize(385, 589);
constexpr qreal kCardChamfer = 14;
constexpr qreal kSceneChamfer = 10;
// The scene's top-right corner is cut by kSceneChamfer, and its bottom edge is left square because
// the text band starts a few rows below it.
constexpr QRect kScene = span(8, 8, 376, 452);    // the drag strip at dusk
constexpr QRect kTextBand = span(8, 458, 376, 578);
// paintTextBand draws its one-pixel rule on this row, so it has to stay in the gap between the two
// text lines.
constexpr int kNameRuleRow = 520;                  // between the name (461 to 514) and the vehicle line (from 526)
constexpr QRgb kCardTop = qRgb(12, 20, 48);
constexpr QRgb kCardBottom = qRgb(4, 8, 24);
constexpr QRgb kGlowBlue = qRgb(46, 140, 255);
// Used for every bright edge on the card: the scene band's top line, the corner tab's two inner
// edges and the outermost stroke of the outline.
constexpr QRgb kEdgeBlue = qRgb(170, 222, 255);

// The corner text ("POSIÇÃO", 21 px from 5, 6) sits on a tab cut into the top-left of the card.
constexpr std::array kCornerTab = {QPointF(0, 0), QPointF(128, 0), QPointF(112, 35), QPointF(0, 35)};

// Scene geometry as shares of the scene's width and height.
constexpr qreal kHorizon = 0.40;
// Worked example: a scene 400 px wide starting at x 0 puts the vanishing point at x 180, on the
// horizon row. The grandstand, the track and the afterglow all converge on it.
constexpr qreal kVanishingX = 0.45;
// These are absolute card coordinates, not shares of the scene. The housing and its pole are
// clipped by the scene's outline like everything else in paintDragStripAtDusk.
constexpr QRectF kTreeHousing(335, 24, 32, 150);
// These are the y rows of the lamp pairs, top to bottom. paintStartTree reads kTreeLampKinds with
// the same index, so both arrays must keep the same length and order.
constexpr std::array kTreeLampRows = {38.0, 50.0, 70.0, 90.0, 110.0, 132.0, 154.0};
enum class TreeLamp { PreStage, Stage, Amber, Green, Red };
constexpr std::array kTreeLampKinds = {TreeLamp::PreStage, TreeLamp::Stage, TreeLamp::Amber, TreeLamp::Amber,
                                       TreeLamp::Amber, TreeLamp::Green, TreeLamp::Red};

// Each argument is the length of a 45-degree cut at that corner, measured along both edges, and 0
// leaves the corner square. The outline runs clockwise from the top-left. If two cuts on the same
// side add up to more than that side, the outline crosses itself.
QPainterPath chamferedRect(const QRectF &r, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    QPainterPath path;
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.lineTo(r.right(), r.top() + topRight);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.lineTo(r.right() - bottomRight, r.bottom());
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.lineTo(r.left(), r.bottom() - bottomLeft);
    path.lineTo(r.left(), r.top() + topLeft);
    path.closeSubpath();
    return path;
}

// A lit bulb: soft halo, then a hot core.
void bulb(QPainter &p, const QPointF &at, qreal radius, QRgb colour, bool lit)
{
    // Only a lit bulb gets a halo, 4.5 times its radius, fading from alpha 150 to 0. It is painted
    // first so the core covers its centre. No outline is drawn only because every caller has set
    // Qt::NoPen before calling.
    if (lit) {
        QRadialGradient halo(at, radius * 4.5);
        halo.setColorAt(0.0, withAlpha(colour, 150));
        halo.setColorAt(0.35, withAlpha(colour, 60));
        halo.setColorAt(1.0, withAlpha(colour, 0));
        p.setBrush(halo);
        p.drawEllipse(at, radius * 4.5, radius * 4.5);
    }
    // Putting the focal point 0.3 radius up and left of the centre gives an off-centre highlight.
    // A lit core runs from a near-white tint out to the full colour, and an unlit one from a
    // darkened to a darker shade.
    QRadialGradient core(at, radius, at - QPointF(radius * 0.3, radius * 0.3));
    core.setColorAt(0.0, QColor(lit ? mix(colour, kWhite, 0.75) : mix(colour, qRgb(0, 0, 0), 0.45)));
    core.setColorAt(1.0, QColor(lit ? colour : mix(colour, qRgb(0, 0, 0), 0.75)));
    p.setBrush(core);
    p.drawEllipse(at, radius, radius);
}

// The sky gradient stretches from the scene top to the horizon and fills down to the horizon row
// itself (the +1). paintFarLand is painted next and covers everything from the horizon down.
void paintSky(QPainter &p, const QRectF &scene, qreal horizonY)
{
    QLinearGradient sky(scene.topLeft(), QPointF(scene.left(), horizonY));
    sky.setColorAt(0.0, QColor(6, 10, 36));
    sky.setColorAt(0.35, QColor(30, 28, 86));
    sky.setColorAt(0.66, QColor(104, 52, 122));
    sky.setColorAt(0.88, QColor(222, 102, 88));
    sky.setColorAt(1.0, QColor(255, 178, 98));
    p.fillRect(QRectF(scene.left(), scene.top(), scene.width(), horizonY - scene.top() + 1), sky);

    // Stars: a fixed seed, so every build paints the same sky.
    QRandomGenerator stars(20240607);
    // A seeded QRandomGenerator gives the same sequence every run. The stars stay in the top 42%
    // of the sky, with radius 0.5 to below 1.4 and alpha 70 to 219.
    for (int i = 0; i < 46; ++i) {
        const QPointF at(scene.left() + stars.bounded(scene.width()),
                         scene.top() + stars.bounded((horizonY - scene.top()) * 0.42));
        const qreal size = 0.5 + stars.bounded(0.9);
        p.setBrush(QColor(255, 255, 255, 70 + stars.bounded(150)));
        p.drawEllipse(at, size, size);
    }

    // Long thin clouds lit from below by the set sun.
    const std::array clouds = {QRectF(20, 112, 150, 7), QRectF(170, 128, 190, 6), QRectF(60, 146, 120, 5),
                               QRectF(240, 96, 110, 5)};
    // The cloud rectangles are absolute coordinates. Each cloud is transparent along its top and
    // lit pink along its bottom edge.
    for (const QRectF &c : clouds) {
        QLinearGradient lit(c.topLeft(), c.bottomLeft());
        lit.setColorAt(0.0, QColor(90, 50, 110, 0));
        lit.setColorAt(1.0, QColor(255, 150, 120, 110));
        p.setBrush(lit);
        p.drawEllipse(c);
    }

    // Afterglow where the sun went down, behind the far end of the strip.
    const QPointF sun(scene.left() + scene.width() * (kVanishingX + 0.12), horizonY);
    // The sun sits 0.12 of the scene width right of the vanishing point. The lower half of the
    // glow is painted over by paintFarLand's ground, so only the half above the horizon shows.
    QRadialGradient glow(sun, scene.width() * 0.45);
    glow.setColorAt(0.0, QColor(255, 226, 160, 200));
    glow.setColorAt(0.3, QColor(255, 170, 100, 80));
    glow.setColorAt(1.0, QColor(255, 140, 90, 0));
    p.setBrush(glow);
    p.drawEllipse(sun, scene.width() * 0.45, scene.width() * 0.45);
}

// The ridge is drawn first, and the ground gradient then fills from the horizon row down, hiding
// the one row of the ridge's base that lies below the horizon.
void paintFarLand(QPainter &p, const QRectF &scene, qreal horizonY)
{
    // Low hills and a tree line as a silhouette along the horizon.
    QPainterPath land;
    land.moveTo(scene.left(), horizonY + 1);
    const std::array ridge = {9.0, 13.0, 8.0, 11.0, 15.0, 10.0, 6.0, 9.0, 12.0, 7.0, 10.0, 14.0, 9.0};
    // The 13 heights give 12 equal steps, so the first and last peaks land exactly on the scene's
    // left and right edges.
    const qreal step = scene.width() / (ridge.size() - 1);
    for (std::size_t i = 0; i < ridge.size(); ++i)
        land.lineTo(scene.left() + i * step, horizonY - ridge[i]);
    land.lineTo(scene.right(), horizonY + 1);
    land.closeSubpath();
    p.setBrush(QColor(34, 22, 52));
    p.drawPath(land);

    QLinearGradient ground(QPointF(0, horizonY), QPointF(0, scene.bottom()));
    ground.setColorAt(0.0, QColor(40, 30, 58));
    ground.setColorAt(1.0, QColor(8, 10, 20));
    p.fillRect(QRectF(scene.left(), horizonY, scene.width(), scene.bottom() - horizonY + 1), ground);
}

// Painted after the track, so the stand covers the left side of the strip and its wall.
void paintGrandstand(QPainter &p, const QRectF &scene, const QPointF &vanish)
{
    // A long stand down the left of the strip. Its roof, its foot and its tiers all run to the vanishing
    // point; it ends some way down the strip and is cut by the picture's left edge near us.
    const qreal nearX = scene.left() - 2;
    const qreal farX = vanish.x() - 46;
    // Linear interpolation along the line from (nearX, nearY) to the vanishing point: t is 1 at
    // nearX and 0 at the vanishing point. Example: the roof starts 112 px above the horizon, so
    // halfway to the vanishing point it is 56 px above it.
    const auto towardVanish = [&](qreal nearY, qreal x) {
        const qreal t = (x - vanish.x()) / (nearX - vanish.x());
        return vanish.y() + (nearY - vanish.y()) * t;
    };
    const qreal roofNear = vanish.y() - 112, footNear = vanish.y() + 150;
    // A quadrilateral bounded by two lines that converge on the vanishing point, cut off at nearX
    // and farX. It is used for the body, the front wall and the roof slab.
    const auto wedge = [&](qreal topNear, qreal bottomNear) {
        QPolygonF shape;
        shape << QPointF(nearX, topNear) << QPointF(farX, towardVanish(topNear, farX))
              << QPointF(farX, towardVanish(bottomNear, farX)) << QPointF(nearX, bottomNear);
        return shape;
    };

    QLinearGradient body(QPointF(0, roofNear), QPointF(0, footNear));
    body.setColorAt(0.0, QColor(26, 26, 52));
    body.setColorAt(1.0, QColor(10, 10, 24));
    p.setBrush(body);
    p.drawPolygon(wedge(roofNear, footNear));
    // The far end of the stand catches the afterglow.
    const qreal farRoof = towardVanish(roofNear, farX), farFoot = towardVanish(footNear, farX);
    p.setBrush(QColor(70, 46, 80));
    p.drawPolygon(QPolygonF({QPointF(farX, farRoof), QPointF(farX + 3, farRoof + 2), QPointF(farX + 3, farFoot - 1),
                             QPointF(farX, farFoot)}));

    // Tiers of seats, with the crowd's lights and phones along them.
    constexpr int kTiers = 12;
    const qreal seatsBottom = footNear - 36;
    QRandomGenerator crowd(77);
    for (int tier = 1; tier <= kTiers; ++tier) {
        // Twelve lines evenly spaced from 10 px under the roof down to seatsBottom; the twelfth
        // lands exactly on seatsBottom.
        const qreal nearY = roofNear + 10 + (seatsBottom - roofNear - 10) * tier / qreal(kTiers);
        p.setPen(QPen(QColor(62, 64, 110, 160), 1));
        p.drawLine(QPointF(nearX, nearY), QPointF(farX, towardVanish(nearY, farX)));
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 16; ++k) {
            // Raising u in [0, 1) to the power 0.8 makes it larger, which pushes more lights
            // toward the far end where the tiers are bunched together. The fixed seed keeps the
            // crowd the same on every run.
            const qreal x = nearX + (farX - nearX) * std::pow(crowd.bounded(1.0), 0.8);
            const qreal depth = (x - vanish.x()) / (nearX - vanish.x());
            // depth is 1 at the near edge and 0 at the vanishing point. Near lights are bigger
            // (radius up to 1.3) and sit up to 1.5 px above their tier line.
            const qreal y = towardVanish(nearY, x) - 1.5 * depth - 0.5;
            p.setBrush(QColor(255, 222, 170, 50 + crowd.bounded(160)));
            p.drawEllipse(QPointF(x, y), 0.4 + depth * 0.9, 0.4 + depth * 0.9);
        }
    }
    // The front wall under the seats, and the roof slab with its row of lamps.
    p.setBrush(QColor(36, 36, 64));
    p.drawPolygon(wedge(seatsBottom, seatsBottom + 10));
    p.setBrush(QColor(14, 14, 30));
    p.drawPolygon(wedge(roofNear - 8, roofNear));
    p.setPen(QPen(QColor(130, 130, 190), 1.2));
    p.drawLine(QPointF(nearX, roofNear), QPointF(farX, towardVanish(roofNear, farX)));
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 14; ++k) {
        // The spacing tightens with distance. Lamp 7 of 14 sits 69% of the way along, since 0.5 to
        // the power 1.7 is about 0.31. The last lamp, k = 13, stops short of farX.
        const qreal t = 1.0 - std::pow(1.0 - k / 14.0, 1.7);
        const qreal x = nearX + 8 + (farX - nearX - 8) * t;
        const qreal depth = (x - vanish.x()) / (nearX - vanish.x());
        bulb(p, QPointF(x, towardVanish(roofNear, x) + 2.5 * depth), 0.6 + 1.4 * depth, qRgb(255, 236, 190), true);
    }
}

void paintLightTowers(QPainter &p, qreal horizonY)
{
    // Floodlight towers down the right side, smaller and closer together with distance.
    const std::array towers = {QPointF(318, 58), QPointF(262, 128), QPointF(233, 160)};
    for (const QPointF &head : towers) {
        // Depth is measured against the first tower, so that tower gets depth 1. A tower whose
        // head is half as high above the horizon gets 0.5: a 1.75 px pole, its foot 15 px below
        // the horizon, and a lamp bar 8 px to each side of centre. The horizon must not lie on the
        // first tower's head row, or this divides by zero.
        const qreal depth = (horizonY - head.y()) / (horizonY - towers[0].y());
        const qreal foot = horizonY + 30 * depth;
        p.setPen(QPen(QColor(20, 20, 34), 1.0 + 1.5 * depth));
        p.drawLine(head, QPointF(head.x(), foot));
        p.setPen(Qt::NoPen);
        const qreal w = 10 * depth + 3;
        p.setBrush(QColor(26, 26, 40));
        p.drawRect(QRectF(head.x() - w, head.y() - 3 * depth - 1, 2 * w, 4 * depth + 2));
        for (int i = -1; i <= 1; ++i)
            bulb(p, QPointF(head.x() + i * w * 0.6, head.y() - 1), 1.2 + 1.6 * depth, qRgb(255, 246, 220), true);
    }
}

void paintTrack(QPainter &p, const QRectF &scene, const QPointF &vanish)
{
    const qreal bottom = scene.bottom();
    // At 0.62 of the width each side, the strip is wider than the scene at its foot. With the
    // vanishing point at 0.45, both bottom corners fall outside the scene, so the strip's sides
    // meet the scene edges partway up and the clip cuts them off.
    const qreal halfNear = scene.width() * 0.62; // half the strip's width at the bottom of the scene
    const qreal leftEdge = vanish.x() - halfNear, rightEdge = vanish.x() + halfNear;

    QPainterPath strip;
    strip.moveTo(vanish);
    strip.lineTo(rightEdge, bottom);
    strip.lineTo(leftEdge, bottom);
    strip.closeSubpath();
    QLinearGradient asphalt(vanish, QPointF(vanish.x(), bottom));
    asphalt.setColorAt(0.0, QColor(150, 96, 102));
    asphalt.setColorAt(0.12, QColor(70, 52, 72));
    asphalt.setColorAt(1.0, QColor(24, 24, 34));
    p.setBrush(asphalt);
    p.drawPath(strip);

    // The prepped surface shines with the afterglow down the middle of each lane.
    for (qreal lane : {-0.5, 0.5}) {
        QPainterPath shine;
        shine.moveTo(vanish);
        shine.lineTo(vanish.x() + halfNear * (lane - 0.22), bottom);
        shine.lineTo(vanish.x() + halfNear * (lane + 0.22), bottom);
        shine.closeSubpath();
        QLinearGradient sheen(vanish, QPointF(vanish.x(), bottom));
        sheen.setColorAt(0.0, QColor(255, 190, 150, 110));
        sheen.setColorAt(0.6, QColor(255, 160, 140, 18));
        sheen.setColorAt(1.0, QColor(255, 160, 140, 0));
        p.setBrush(sheen);
        p.drawPath(shine);
        // Rubber laid down by launches: two dark tyre tracks per lane.
        for (qreal tyre : {-0.11, 0.11}) {
            QPainterPath track;
            const qreal x = vanish.x() + halfNear * (lane + tyre);
            track.moveTo(vanish);
            track.lineTo(x - 9, bottom);
            track.lineTo(x + 9, bottom);
            track.closeSubpath();
            QLinearGradient rubber(vanish, QPointF(vanish.x(), bottom));
            rubber.setColorAt(0.0, QColor(0, 0, 0, 0));
            rubber.setColorAt(1.0, QColor(0, 0, 0, 120));
            p.setBrush(rubber);
            p.drawPath(track);
        }
    }

    // Painted lines: the lane edges white, the centre line yellow, wider as they come closer.
    const auto paintLine = [&](qreal bottomX, qreal width, QRgb colour) {
        QPainterPath line;
        line.moveTo(vanish);
        line.lineTo(bottomX + width / 2, bottom);
        line.lineTo(bottomX - width / 2, bottom);
        line.closeSubpath();
        p.setBrush(QColor(colour));
        p.drawPath(line);
    };
    // The edge lines sit 26 px inside each edge of the strip. Like everything else here they
    // converge on the vanishing point, so the clip lets them show only where they cross into the
    // scene.
    paintLine(leftEdge + 26, 6, qRgb(226, 226, 236));
    paintLine(rightEdge - 26, 6, qRgb(226, 226, 236));
    paintLine(vanish.x(), 7, qRgb(255, 206, 64));

    // Concrete walls along both sides, lit by the towers.
    for (int side : {-1, 1}) {
        // Each wall is a sliver 4 px thick outward from the strip's edge, standing 46 px tall at
        // the bottom of the scene.
        const qreal edge = side < 0 ? leftEdge : rightEdge;
        QPainterPath wall;
        wall.moveTo(vanish);
        wall.lineTo(edge, bottom);
        wall.lineTo(edge + side * 4, bottom);
        wall.lineTo(edge + side * 4, bottom - 46);
        wall.closeSubpath();
        QLinearGradient concrete(vanish, QPointF(vanish.x(), bottom));
        concrete.setColorAt(0.0, QColor(200, 160, 170));
        concrete.setColorAt(1.0, QColor(120, 124, 140));
        p.setBrush(concrete);
        p.drawPath(wall);
        // A blue band on the wall.
        QPainterPath band;
        band.moveTo(vanish);
        band.lineTo(edge + side * 2, bottom - 20);
        band.lineTo(edge + side * 3, bottom - 30);
        band.closeSubpath();
        p.setBrush(QColor(40, 110, 220, 200));
        p.drawPath(band);
    }
}

void paintStartTree(QPainter &p)
{
    // The tree is painted last among the scene parts, over the track and the stand.
    const QRectF housing = kTreeHousing;
    // The pole, then the housing with its bevel.
    QLinearGradient pole(QPointF(housing.center().x() - 4, 0), QPointF(housing.center().x() + 4, 0));
    pole.setColorAt(0.0, QColor(40, 42, 54));
    pole.setColorAt(0.5, QColor(96, 98, 116));
    pole.setColorAt(1.0, QColor(30, 32, 42));
    // The pole runs 300 px below the housing, well past the scene, and relies on the scene's clip
    // to end it.
    p.fillRect(QRectF(housing.center().x() - 4, housing.bottom(), 8, 300), pole);

    QLinearGradient metal(housing.topLeft(), housing.topRight());
    metal.setColorAt(0.0, QColor(34, 36, 46));
    metal.setColorAt(0.4, QColor(58, 60, 74));
    metal.setColorAt(1.0, QColor(20, 22, 30));
    p.setPen(QPen(QColor(110, 114, 140), 1));
    p.setBrush(metal);
    p.drawRoundedRect(housing, 4, 4);
    p.setPen(Qt::NoPen);

    // The two lamp columns sit at 30% and 70% of the housing width: x 344.6 and 357.4 for the
    // 32-px housing at x 335.
    const std::array columns = {housing.left() + housing.width() * 0.3, housing.left() + housing.width() * 0.7};
    for (std::size_t i = 0; i < kTreeLampRows.size(); ++i) {
        const TreeLamp kind = kTreeLampKinds[i];
        const bool small = kind == TreeLamp::PreStage || kind == TreeLamp::Stage;
        // Pre-stage and stage bulbs get radius 3 and the rest radius 5. Each hood is 1.5 px larger
        // than its bulb.
        const qreal r = small ? 3.0 : 5.0;
        for (qreal x : columns) {
            const QPointF at(x, kTreeLampRows[i]);
            // Each lamp sits in a dark hood.
            p.setBrush(QColor(8, 8, 12));
            p.drawEllipse(at, r + 1.5, r + 1.5);
            switch (kind) {
            case TreeLamp::PreStage:
            case TreeLamp::Stage:
                bulb(p, at, r, qRgb(255, 214, 120), true);
                break;
            case TreeLamp::Amber:
                bulb(p, at, r, qRgb(255, 160, 20), true);
                break;
            case TreeLamp::Green:
                bulb(p, at, r, qRgb(60, 255, 100), true);
                break;
            case TreeLamp::Red:
                // Of the seven lamp kinds, red alone is painted unlit: a darkened core with no
                // halo.
                bulb(p, at, r, qRgb(255, 40, 30), false);
                break;
            }
        }
    }
}

void paintDragStripAtDusk(QPainter &p, const QRectF &scene)
{
    // Example: a scene 400 px tall starting at y 0 puts the horizon at row 160.
    const qreal horizonY = scene.top() + scene.height() * kHorizon;
    const QPointF vanish(scene.left() + scene.width() * kVanishingX, horizonY);
    // The parts are painted in the order below, and each one covers the one before it.
    p.setPen(Qt::NoPen);
    paintSky(p, scene, horizonY);
    paintFarLand(p, scene, horizonY);
    paintLightTowers(p, horizonY);
    paintTrack(p, scene, vanish);
    paintGrandstand(p, scene, vanish);
    paintStartTree(p);

    // Haze along the horizon, and the picture sinking into the card at its foot.
    QLinearGradient haze(QPointF(0, horizonY - 24), QPointF(0, horizonY + 24));
    haze.setColorAt(0.0, QColor(255, 170, 130, 0));
    haze.setColorAt(0.5, QColor(255, 170, 130, 46));
    haze.setColorAt(1.0, QColor(255, 170, 130, 0));
    // A 48-px band centred on the horizon, peaking at alpha 46 on the horizon row, blends the land
    // into the sky.
    p.fillRect(QRectF(scene.left(), horizonY - 24, scene.width(), 48), haze);
    QLinearGradient foot(QPointF(0, scene.bottom() - 70), QPointF(0, scene.bottom()));
    foot.setColorAt(0.0, withAlpha(kCardBottom, 0));
    foot.setColorAt(1.0, withAlpha(kCardBottom, 235));
    // Over the last 70 px the scene fades toward kCardBottom, reaching alpha 235, so its foot
    // merges with the card.
    p.fillRect(QRectF(scene.left(), scene.bottom() - 70, scene.width(), 70), foot);
    QRadialGradient vignette(scene.center(), scene.height() * 0.75);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 20, 120));
    // The vignette stays clear out to 60% of its radius, which is 0.75 of the scene height, and
    // then darkens the edges.
    p.fillRect(scene, vignette);
}

void paintTextBand(QPainter &p)
{
    const QRectF band = QRectF(kTextBand);
    QLinearGradient blue(band.topLeft(), band.bottomLeft());
    blue.setColorAt(0.0, QColor(18, 58, 138));
    blue.setColorAt(0.45, QColor(10, 36, 96));
    blue.setColorAt(1.0, QColor(6, 18, 56));
    // Only the bottom corners are cut, at the scene's chamfer size. The top edge stays square
    // under the scene.
    QPainterPath shape = chamferedRect(band, 0, 0, kSceneChamfer, kSceneChamfer);
    p.fillPath(shape, blue);

    // Fine diagonal texture, strongest at the top.
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(QColor(255, 255, 255, 9), 3));
    // Each stroke rises one band height over one band height, which makes it 45 degrees. Starting
    // one band height left of the band means the band's left part is covered too. Strokes are 9 px
    // apart and clipped to the band's shape.
    for (qreal x = band.left() - band.height(); x < band.right(); x += 9)
        p.drawLine(QPointF(x, band.bottom()), QPointF(x + band.height(), band.top()));
    p.restore();

    // Lit top edge: a bright line with its glow falling into the band.
    QLinearGradient glow(band.topLeft(), band.topLeft() + QPointF(0, 16));
    glow.setColorAt(0.0, withAlpha(kGlowBlue, 110));
    glow.setColorAt(1.0, withAlpha(kGlowBlue, 0));
    // The 16-px glow is drawn before the 2-px edge line so the line stays crisp on top of it.
    p.fillRect(QRectF(band.left(), band.top(), band.width(), 16), glow);
    p.fillRect(QRectF(band.left(), band.top(), band.width(), 2), QColor(kEdgeBlue));

    // A rule between the name and the vehicle line that fades out towards both ends.
    QLinearGradient rule(QPointF(band.left(), 0), QPointF(band.right(), 0));
    rule.setColorAt(0.0, withAlpha(kGlowBlue, 0));
    rule.setColorAt(0.5, withAlpha(kEdgeBlue, 170));
    rule.setColorAt(1.0, withAlpha(kGlowBlue, 0));
    // The rule is inset 30 px at each end. Its colour fades to clear at both ends and peaks in the
    // middle.
    p.fillRect(QRectF(band.left() + 30, kNameRuleRow, band.width() - 60, 1), rule);
}

void paintCornerTab(QPainter &p)
{
    // The tab's right side slants from x 128 at the top to x 112 at the bottom, which makes the
    // shape 35 px tall.
    QPolygonF tab;
    for (const QPointF &pt : kCornerTab)
        tab << pt;
    QLinearGradient blue(QPointF(0, 0), QPointF(0, 35));
    blue.setColorAt(0.0, QColor(50, 140, 236));
    blue.setColorAt(1.0, QColor(10, 52, 140));
    p.setBrush(blue);
    p.drawPolygon(tab);
    p.setPen(QPen(QColor(kEdgeBlue), 1.5));
    // Only the bottom edge and the slanted edge get a bright line. The top and left edges lie on
    // the card's own outline, and the caller's clip removes the tab's corner past the card's
    // chamfer.
    p.drawLine(kCornerTab[2], kCornerTab[3] + QPointF(0, 0));
    p.drawLine(kCornerTab[1], kCornerTab[2]);
    p.setPen(Qt::NoPen);
}

// A stroke is centred on its path, so the clip keeps only its inner half. For example, the 22-px
// stroke leaves an 11-px glow inside the card.
void paintGlowingOutline(QPainter &p, const QPainterPath &card)
{
    // Only inside the card: a glow past its edge would be cut hard by the keyer.
    p.save();
    p.setClipPath(card);
    p.setBrush(Qt::NoBrush);
    // Faint, wide strokes go first and brighter, narrower ones on top, so the glow builds up
    // toward the edge. MiterJoin keeps the chamfered corners sharp.
    for (auto [width, alpha] : {std::pair{22.0, 22}, std::pair{12.0, 40}, std::pair{6.0, 90}})
        p.strokePath(card, QPen(withAlpha(kGlowBlue, alpha), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // The final 3-px edge shows as 1.5 px inside the clip.
    p.strokePath(card, QPen(QColor(kEdgeBlue), 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.restore();
}

} // namespace

// The card is painted in layers: the navy body, the clipped scene with its outline, the text band,
// the clipped corner tab, and last the outline glow, which covers the edges of everything beneath
// it.
QImage cardFrame(Finish finish)
{
    QImage art = artLayer(kCardSize);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const QPainterPath card =
        chamferedRect(QRectF(QPointF(0, 0), kCardSize), kCardChamfer, kCardChamfer, kCardChamfer, kCardChamfer);
    QLinearGradient navy(QPointF(0, 0), QPointF(0, kCardSize.height()));
    navy.setColorAt(0.0, QColor(kCardTop));
    navy.setColorAt(1.0, QColor(kCardBottom));
    p.fillPath(card, navy);

    const QRectF sceneRect = QRectF(kScene);
    // Only the top-right corner of the scene is chamfered.
    const QPainterPath scene = chamferedRect(sceneRect, 0, kSceneChamfer, 0, 0);
    p.save();
    p.setClipPath(scene);
    // The scene painters draw freely past the scene's bounds (the pole, the strip's edges, the
    // grandstand), and this clip is what confines them.
    paintDragStripAtDusk(p, sceneRect);
    p.restore();
    // The outline is stroked after restore, so it is not clipped: the one-pixel line straddles the
    // scene's edge.
    p.strokePath(scene, QPen(withAlpha(kGlowBlue, 150), 1));

    paintTextBand(p);
    p.save();
    // The clip is needed because the tab's top-left corner would otherwise stick out past the
    // card's 14-px chamfer.
    p.setClipPath(card);
    paintCornerTab(p);
    p.restore();
    paintGlowingOutline(p, card);
    p.end();
    return finished(art, kKey, kEdgeMatte, finish, kDropShadow);
}

} // namespace zev::artwork
