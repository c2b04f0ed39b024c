// The face-off screen's versus emblem.

#include "assets/artwork.h"
#include "assets/painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace zev::artwork {

using namespace paint;

namespace {

constexpr QSize kVersusSize(260, 262);
constexpr QPointF kVersusCentre(130, 126);
constexpr qreal kVersusRadius = 119;
constexpr qreal kVersusRim = 8;
constexpr QRectF kVersusBar(2, 178, 256, 34);
constexpr qreal kVersusBarSlant = 12;
// The bolt's lower tip stays above row 254, where the logo strip's picture lies over the emblem.
constexpr std::array kBolt = {QPointF(196, 2), QPointF(120, 108), QPointF(152, 106), QPointF(66, 248),
                              QPointF(104, 138), QPointF(70, 140), QPointF(150, 2)};
constexpr QRgb kNavyInk = qRgb(4, 12, 40);

// The transforms apply from the last call back. The ink's bottom centre goes to the origin and is
// scaled to the cap height. It is then sheared, so a point 98 px up shifts 0.18 × 98 ≈ 17.6 px
// right and the letter leans forward. Last, it moves to baselineCentre.
QPainterPath letterPath(const QString &letter, qreal capHeight, const QPointF &baselineCentre)
{
    QPainterPath path;
    path.addText(0, 0, face(200, QFont::Black), letter);
    const QRectF raw = path.boundingRect();
    const qreal s = capHeight / raw.height();
    QTransform t;
    t.translate(baselineCentre.x(), baselineCentre.y());
    t.shear(-0.18, 0);
    t.scale(s, s);
    t.translate(-raw.center().x(), -raw.bottom());
    return t.map(path);
}

// Order matters: the shadow offset by (4, 5) goes first. Then comes a 7 px navy outline, whose
// inner half the fill covers, so 3.5 px shows outside.
void paintLetter(QPainter &p, const QPainterPath &letter, const QGradient &fillGradient)
{
    p.fillPath(letter.translated(4, 5), QColor(0, 0, 10, 150));
    p.strokePath(letter, QPen(QColor(kNavyInk), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(letter, fillGradient);
    // A thin bright bevel on the upper edges.
    p.save();
    // Stroking the outline 1.5 px lower inside the letter's clip keeps only the copies of the
    // upper edges. The lower edges' copies fall outside and are clipped.
    p.setClipPath(letter);
    p.strokePath(letter.translated(0, 1.5), QPen(QColor(255, 255, 255, 120), 1.2));
    p.restore();
}

} // namespace

QImage versusEmblem(Finish finish)
{
    QImage art = artLayer(kVersusSize);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Metal rim, then the deep blue face.
    QLinearGradient metal(kVersusCentre - QPointF(kVersusRadius, kVersusRadius),
                          kVersusCentre + QPointF(kVersusRadius, kVersusRadius));
    metal.setColorAt(0.0, QColor(226, 238, 255));
    metal.setColorAt(0.45, QColor(70, 110, 190));
    metal.setColorAt(0.55, QColor(40, 76, 150));
    metal.setColorAt(1.0, QColor(190, 212, 246));
    p.setBrush(metal);
    p.drawEllipse(kVersusCentre, kVersusRadius, kVersusRadius);
    p.setBrush(QColor(kNavyInk));
    p.drawEllipse(kVersusCentre, kVersusRadius - kVersusRim + 1.5, kVersusRadius - kVersusRim + 1.5);

    const qreal faceRadius = kVersusRadius - kVersusRim;
    QPainterPath disc;
    disc.addEllipse(kVersusCentre, faceRadius, faceRadius);
    // The centre sits 30 px above the disc's and the radius is 1.1 times the face's. This keeps
    // the face lightest high up and darkest at the lower rim.
    QRadialGradient deep(kVersusCentre - QPointF(0, 30), faceRadius * 1.1);
    deep.setColorAt(0.0, QColor(36, 92, 190));
    deep.setColorAt(0.6, QColor(12, 40, 112));
    deep.setColorAt(1.0, QColor(4, 14, 52));
    p.fillPath(disc, deep);

    p.save();
    p.setClipPath(disc);
    // Rays from the middle.
    for (int i = 0; i < 36; ++i) {
        QPainterPath ray;
        // Rays step by π/18 (10°), each spanning ±π/72 (2.5°), giving 36 wedges 5° wide with 5°
        // gaps. They reach the rim radius, but the clip trims them to the face.
        const qreal a = i * std::numbers::pi / 18.0, w = std::numbers::pi / 72.0;
        ray.moveTo(kVersusCentre);
        ray.lineTo(kVersusCentre + QPointF(std::cos(a - w), std::sin(a - w)) * kVersusRadius);
        ray.lineTo(kVersusCentre + QPointF(std::cos(a + w), std::sin(a + w)) * kVersusRadius);
        ray.closeSubpath();
        p.fillPath(ray, QColor(120, 180, 255, i % 2 ? 14 : 24));
    }
    // The bolt's light on the face.
    QPainterPath bolt;
    bolt.addPolygon(QPolygonF(QList<QPointF>(kBolt.begin(), kBolt.end())));
    bolt.closeSubpath();
    // The glow is stroked while the disc clip is set, so it stays on the face. The bolt, drawn
    // after restore, crosses the rim; its first point is row 2 while the rim's top is row 7.
    for (auto [width, alpha] : {std::pair{30.0, 30}, std::pair{16.0, 60}})
        p.strokePath(bolt, QPen(QColor(255, 210, 40, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.restore();
    p.strokePath(disc, QPen(QColor(90, 170, 255, 200), 1.5));

    // The bolt itself.
    QLinearGradient electric(kBolt.front(), kBolt[3]);
    electric.setColorAt(0.0, QColor(255, 252, 190));
    electric.setColorAt(0.5, QColor(255, 214, 30));
    electric.setColorAt(1.0, QColor(240, 150, 0));
    // The dark outline is stroked before the fill, so only its outer 1.5 px remains.
    p.strokePath(bolt, QPen(QColor(110, 50, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.fillPath(bolt, electric);

    // V in white, S in gold.
    const qreal capHeight = 98;
    // With cap height 98 and baselines at row 170, the letters' tops fall on row 72, matching the
    // gradients' span. V and S sit 42 px either side of centre column 130.
    const QPainterPath v = letterPath(QStringLiteral("V"), capHeight, QPointF(88, 170));
    const QPainterPath s = letterPath(QStringLiteral("S"), capHeight, QPointF(172, 170));
    QLinearGradient white(QPointF(0, 72), QPointF(0, 170));
    white.setColorAt(0.0, QColor(255, 255, 255));
    white.setColorAt(0.55, QColor(236, 242, 252));
    white.setColorAt(1.0, QColor(176, 196, 226));
    QLinearGradient gold(QPointF(0, 72), QPointF(0, 170));
    gold.setColorAt(0.0, QColor(255, 242, 160));
    gold.setColorAt(0.45, QColor(250, 196, 44));
    gold.setColorAt(0.55, QColor(214, 148, 14));
    gold.setColorAt(1.0, QColor(255, 206, 70));
    paintLetter(p, v, white);
    paintLetter(p, s, gold);

    // The blue bar across the lower part of the disc.
    const QRectF b = kVersusBar;
    QPainterPath bar;
    // Top edge starts 12 px in from the left and bottom edge stops 12 px short of the right, so
    // both ends slant alike.
    bar.moveTo(b.left() + kVersusBarSlant, b.top());
    bar.lineTo(b.right(), b.top());
    bar.lineTo(b.right() - kVersusBarSlant, b.bottom());
    bar.lineTo(b.left(), b.bottom());
    bar.closeSubpath();
    QLinearGradient barBlue(b.topLeft(), b.bottomLeft());
    barBlue.setColorAt(0.0, QColor(70, 160, 255));
    barBlue.setColorAt(0.5, QColor(20, 84, 200));
    barBlue.setColorAt(1.0, QColor(8, 40, 128));
    p.fillPath(bar, barBlue);
    p.save();
    p.setClipPath(bar);
    p.fillRect(QRectF(b.left(), b.top(), b.width(), 2), QColor(190, 226, 255));
    p.fillRect(QRectF(b.left(), b.bottom() - 2, b.width(), 2), QColor(4, 20, 70));
    // Chevrons pointing in from both ends: the two lanes meeting.
    for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
            // For k = 0, 1, 2 the chevrons stand at x 34, 46, 58 and 226, 214, 202. Each apex lies
            // 7 px toward the centre, and opacity rises 90, 140, 190 inward.
            const qreal x = kVersusCentre.x() + side * (96 - k * 12);
            QPainterPath chevron;
            chevron.moveTo(x, b.top() + 8);
            chevron.lineTo(x - side * 7, b.center().y());
            chevron.lineTo(x, b.bottom() - 8);
            p.strokePath(chevron, QPen(QColor(255, 255, 255, 90 + k * 50), 3, Qt::SolidLine, Qt::FlatCap,
                                      Qt::MiterJoin));
        }
    }
    p.restore();
    p.strokePath(bar, QPen(QColor(kNavyInk), 1.5));
    p.end();
    return finished(art, kKey, kEdgeMatte, finish, kDropShadow);
}

} // namespace zev::artwork
