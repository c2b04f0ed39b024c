/*
 * Painting helpers shared by the artwork: colour mixing, vertical ramps, centred captions, lamp
 * lenses and sockets, the operator mark and its logo box, and the last step that turns painted art
 * into an output picture. Art is painted on a transparent premultiplied layer from artLayer.
 * finished then either flattens it onto an opaque key colour with flatten, or keeps its alpha and
 * sets a blurred shadow under it with shadowOf. caption makes up for letters the face lacks
 * through forFace and drawCedilla, and logoBox paints its box and then the mark from operatorMark
 * on top.
 */
#include "assets/painting.h"

#include "assets/typeface.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zev::artwork::paint {

namespace {

// Alpha threshold for flatten: pixels covered less than about half become the key colour, and the
// rest are kept, so the output has a hard edge with no partly see-through pixels.
constexpr int kHalfCovered = 128;

// Keeps covered pixels from matching the key colour. Only an exact RGB match changes, and only its
// green moves by one: (10, 0, 20) against the same background gives (10, 1, 20), and (10, 200, 20)
// gives (10, 199, 20).
QRgb nudgedOff(QRgb colour, QRgb background)
{
    if ((colour & 0xffffff) != (background & 0xffffff))
        return colour;
    const int g = qGreen(colour);
    return qRgb(qRed(colour), g > 0 ? g - 1 : 1, qBlue(colour));
}

// Needs at least one stop, and the stops in rising order of at. A t at or before the first stop
// gives its colour, and a t past the last stop gives the last colour. In between it mixes the two
// neighbouring stops: with stops 0, 0.5 and 1, t = 0.75 gives the midpoint of the last two
// colours. The 1e-9 floor keeps two stops at the same place from dividing by zero.
QRgb rampAt(std::initializer_list<Stop> stops, qreal t)
{
    const Stop *first = stops.begin();
    if (t <= first->at)
        return first->colour;
    for (const Stop *s = first; s + 1 != stops.end(); ++s) {
        const Stop &a = s[0];
        const Stop &b = s[1];
        if (t <= b.at)
            return mix(a.colour, b.colour, (t - a.at) / std::max(b.at - a.at, 1e-9));
    }
    return (stops.end() - 1)->colour;
}

// One box pass along a row or a column of `count` values `stride` apart; past the picture counts as clear.
void boxPass(float *first, int count, qsizetype stride, int radius, std::vector<float> &line)
{
    // Works on a copy of the values, because results are written back into first while later sums
    // still need the old values.
    line.resize(count);
    for (int i = 0; i < count; ++i)
        line[i] = first[i * stride];
    // The divisor stays 2r + 1 even at the ends, so samples past either end count as zero. With
    // radius 1 and values 1, 1, 1 the result is 2/3, 1, 2/3.
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    // Primes the window with the first radius values. Each step then adds the value radius ahead
    // and drops the one radius + 1 behind.
    for (int i = 0; i < std::min(radius, count); ++i)
        sum += line[i];
    for (int i = 0; i < count; ++i) {
        if (i + radius < count)
            sum += line[i + radius];
        if (i - radius - 1 >= 0)
            sum -= line[i - radius - 1];
        // Clamped at zero because float rounding in the running sum can leave a tiny negative.
        first[i * stride] = std::max(0.0f, sum * scale);
    }
}

// Three box passes each way come close to a Gaussian blur, at a cost that does not grow with the radius.
void blur(std::vector<float> &cover, int width, int height, int radius)
{
    std::vector<float> line;
    // Each pass runs along every row and then down every column. The three passes together widen
    // the blur to about three times the radius.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxPass(cover.data() + qsizetype(y) * width, width, 1, radius, line);
        for (int x = 0; x < width; ++x)
            boxPass(cover.data() + x, height, width, radius, line);
    }
}

QImage shadowOf(const QImage &art, const Shadow &shadow)
{
    const int w = art.width(), h = art.height();
    // Coverage from 0 to 1 per pixel, taken from the art's alpha.
    std::vector<float> cover(qsizetype(w) * h, 0.0f);
    for (int y = 0; y < h; ++y) {
        // Pixel (x, y) takes the art at (x - offset.x, y - offset.y), so a positive offset moves
        // the shadow right and down. Art moved past the edge is lost, and cells with no source
        // stay clear.
        const int from = y - shadow.offset.y();
        if (from < 0 || from >= h)
            continue;
        const auto *in = reinterpret_cast<const QRgb *>(art.constScanLine(from));
        for (int x = 0; x < w; ++x) {
            const int fromX = x - shadow.offset.x();
            if (fromX >= 0 && fromX < w)
                cover[qsizetype(y) * w + x] = qAlpha(in[fromX]) / 255.0f;
        }
    }
    if (shadow.blur > 0)
        blur(cover, w, h, shadow.blur);

    QImage out(art.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Opacity scales coverage straight into an alpha from 0 to 255. At opacity 120, full
            // coverage gives alpha 120 and half coverage gives 60.
            const int a = qBound(0, qRound(cover[qsizetype(y) * w + x] * shadow.opacity), 255);
            to[x] = qPremultiply(qRgba(qRed(kShadowColour), qGreen(kShadowColour), qBlue(kShadowColour), a));
        }
    }
    return out;
}

constexpr QChar kCombiningCedilla(0x0327);

struct ShownText {
    QString text;
    // Indices match the original text, because each replaced letter gives exactly one letter.
    QList<int> cedillas; // positions whose letter needs a drawn cedilla
};

// Only letters the font lacks are changed, and only when they split into a base letter and a
// combining cedilla that the font has. Ç becomes C, and its index is kept so a cedilla can be
// drawn under it. Any other missing letter is passed through unchanged.
ShownText forFace(const QString &text, const QFontMetricsF &metrics)
{
    ShownText shown;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!metrics.inFont(c)) {
            const QString parts = c.decomposition();
            if (parts.size() == 2 && parts.at(1) == kCombiningCedilla && metrics.inFont(parts.at(0))) {
                shown.text += parts.at(0);
                shown.cedillas << i;
                continue;
            }
        }
        shown.text += c;
    }
    return shown;
}

void drawCedilla(QPainter &p, qreal centreX, qreal baseline, qreal capHeight, QRgb colour)
{
    // Stroke width is 13% of the cap height, but at least 1.3. At a cap height of 20 the width is
    // 2.6, and the stem runs from 1.3 above the baseline to 1.6 below it before it curls back
    // left.
    const qreal w = std::max(1.3, capHeight * 0.13);
    QPainterPath hook;
    hook.moveTo(centreX, baseline - w * 0.5);
    hook.lineTo(centreX, baseline + capHeight * 0.08);
    hook.cubicTo(centreX + capHeight * 0.24, baseline + capHeight * 0.08, centreX + capHeight * 0.24,
                 baseline + capHeight * 0.27, centreX - capHeight * 0.14, baseline + capHeight * 0.26);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(colour), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.restore();
}

} // namespace

// Alpha is dropped, so the result is always opaque. Each channel is rounded and clamped: halfway
// from 0 to 255 gives qRound(127.5) = 128.
QRgb mix(QRgb from, QRgb to, qreal t)
{
    const auto channel = [t](int a, int b) { return qBound(0, qRound(a + (b - a) * t), 255); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

QColor withAlpha(QRgb colour, int alpha)
{
    QColor c(colour);
    c.setAlpha(alpha);
    return c;
}

QImage artLayer(QSize size)
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

QImage flatten(const QImage &art, QRgb background, QRgb edgeMatte)
{
    // Premultiplied, so each channel already holds colour times alpha, and adding the matte's
    // share below composites over the matte.
    const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb px = in[x];
            const int a = qAlpha(px);
            if (a < kHalfCovered) {
                to[x] = background | 0xff000000;
                continue;
            }
            QRgb c = qRgb(qRed(px), qGreen(px), qBlue(px));
            if (a < 255) {
                // Example: alpha 200, premultiplied red 150 and matte red 40 give rest 55, so 150
                // + (40 × 55 + 127) / 255 = 150 + 9 = 159.
                const int rest = 255 - a;
                c = qRgb(qMin(255, qRed(px) + (qRed(edgeMatte) * rest + 127) / 255),
                         qMin(255, qGreen(px) + (qGreen(edgeMatte) * rest + 127) / 255),
                         qMin(255, qBlue(px) + (qBlue(edgeMatte) * rest + 127) / 255));
            }
            to[x] = nudgedOff(c, background);
        }
    }
    return out;
}

QImage finished(const QImage &art, QRgb background, QRgb edgeMatte, Finish finish, const Shadow &shadow)
{
    // The key-colour finish ignores the shadow.
    if (finish == Finish::KeyColour)
        return flatten(art, background, edgeMatte);
    const QImage layer = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (shadow.opacity <= 0)
        return layer;
    // The shadow is painted first and the art over it, so the art always covers its own shadow.
    QImage out = shadowOf(layer, shadow);
    QPainter p(&out);
    p.drawImage(0, 0, layer);
    p.end();
    return out;
}

void verticalRamp(QPainter &p, const QRect &area, std::initializer_list<Stop> stops)
{
    const int rows = area.height();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // t runs from 0 on the top row to 1 on the bottom row, one fill per row. Five rows give 0,
        // 0.25, 0.5, 0.75 and 1. A one-row area gets t = 0, the first stop.
        const qreal t = rows > 1 ? qreal(y - area.top()) / (rows - 1) : 0.0;
        p.fillRect(QRect(area.left(), y, area.width(), 1), QColor(rampAt(stops, t)));
    }
}

void verticalGradient(QPainter &p, const QRect &area, QRgb top, QRgb bottom)
{
    verticalRamp(p, area, {{0.0, top}, {1.0, bottom}});
}

void fill(QPainter &p, const QRect &area, QRgb colour)
{
    p.fillRect(area, QColor(colour));
}

QFont face(int pixelSize, QFont::Weight weight, bool italic)
{
    // The family name comes from ensureTypeface.
    QFont font(ensureTypeface());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void caption(QPainter &p, const QString &text, const QFont &font, QRgb colour, const QRect &box,
             Qt::Alignment horizontal)
{
    const QFontMetricsF metrics(font);
    // Placement uses the ink of the shown text, not its advance, so a letter's side bearing does
    // not shift it off the box edge.
    const ShownText shown = forFace(text, metrics);
    const QRectF ink = metrics.tightBoundingRect(shown.text);

    // Columns and rows are inclusive ranges, so the box covers [left, right + 1) in drawing coordinates.
    qreal x;
    // Left is checked before right. With neither flag the text is centred on the box.
    if (horizontal & Qt::AlignLeft)
        x = box.left() - ink.left();
    else if (horizontal & Qt::AlignRight)
        x = box.right() + 1 - ink.right();
    else
        x = (box.left() + box.right() + 1) / 2.0 - ink.center().x();
    // Measured on the ink of a capital: some faces report a cap height that their letters do not keep.
    const qreal capHeight = metrics.tightBoundingRect(QStringLiteral("H")).height();
    // Puts the middle of a capital on the box's middle row. Example: a box from row 10 to row 29
    // with a cap height of 14 gives (10 + 29 + 1) / 2 + 7 = 27. Rounding the baseline and x keeps
    // the text on whole pixels.
    const qreal baseline = std::round((box.top() + box.bottom() + 1) / 2.0 + capHeight / 2.0);
    x = std::round(x);

    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(QColor(colour));
    p.drawText(QPointF(x, baseline), shown.text);
    for (int i : shown.cedillas) {
        // The cedilla sits under the centre of the letter's ink, found from the advance of the
        // text before it.
        const qreal advance = metrics.horizontalAdvance(shown.text.left(i));
        const QRectF letter = metrics.tightBoundingRect(QString(shown.text.at(i)));
        drawCedilla(p, x + advance + letter.center().x(), baseline, capHeight, colour);
    }
    p.restore();
}

void lampLens(QPainter &p, const QPointF &centre, qreal radius, qreal outlineWidth, QRgb outline,
              const BodyPainter &body)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(outline));
    // The outline is a full disc, and the lens painted over it leaves only a ring of outlineWidth.
    p.drawEllipse(centre, radius, radius);

    const qreal r = radius - outlineWidth;
    QPainterPath lens;
    lens.addEllipse(centre, r, r);
    // Every later layer, the body included, is clipped to the inner lens. The restore at the end
    // removes the clip.
    p.setClipPath(lens);
    // The body gets the inner radius, not the outer one.
    body(p, centre, r);

    // Falloff towards the rim gives the lens its depth.
    QRadialGradient falloff(centre, r);
    falloff.setColorAt(0.0, QColor(0, 0, 0, 0));
    falloff.setColorAt(0.72, QColor(0, 0, 0, 0));
    falloff.setColorAt(0.93, QColor(0, 0, 0, 70));
    falloff.setColorAt(1.0, QColor(0, 0, 0, 130));
    p.setBrush(falloff);
    p.drawEllipse(centre, r, r);

    // Faint light caught by the lower rim of the glass.
    QRadialGradient bounce(QPointF(centre.x(), centre.y() + r * 0.95), r * 0.75);
    bounce.setColorAt(0.0, QColor(255, 255, 255, 60));
    bounce.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(bounce);
    p.drawEllipse(QPointF(centre.x(), centre.y() + r * 0.78), r * 0.62, r * 0.24);

    // The window reflection: a soft ellipse in the upper part of the lens, brightest at its top.
    const QRectF sheen(centre.x() - r * 0.64, centre.y() - r * 0.9, r * 1.28, r * 0.78);
    QLinearGradient glass(sheen.topLeft(), sheen.bottomLeft());
    glass.setColorAt(0.0, QColor(255, 255, 255, 185));
    glass.setColorAt(0.55, QColor(255, 255, 255, 60));
    glass.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(glass);
    p.drawEllipse(sheen);

    // A small hard glint sells the glass.
    QRadialGradient glint(QPointF(centre.x() - r * 0.38, centre.y() - r * 0.52), r * 0.16);
    glint.setColorAt(0.0, QColor(255, 255, 255, 210));
    glint.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(glint);
    p.drawEllipse(QPointF(centre.x() - r * 0.38, centre.y() - r * 0.52), r * 0.16, r * 0.16);
    p.restore();
}

BodyPainter glowingBody(QRgb core, QRgb body, QRgb rim)
{
    // Colours are captured by value, so the painter outlives the call. The gradient's focal point
    // sits up and left of centre: the core colour is there, the body colour at 55% and the rim
    // colour at the edge.
    return [=](QPainter &p, const QPointF &centre, qreal r) {
        QRadialGradient light(centre, r, QPointF(centre.x() - r * 0.22, centre.y() - r * 0.28));
        light.setColorAt(0.0, QColor(core));
        light.setColorAt(0.55, QColor(body));
        light.setColorAt(1.0, QColor(rim));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(centre, r, r);
    };
}

void lampSocket(QPainter &p, const QRectF &bounds, QRgb panel)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = bounds.center();
    // The radius is taken from the width alone, so the bounds are expected to be square.
    const qreal r = bounds.width() / 2.0;

    // Bevel: shadow along the top of the rim, catch-light along the bottom, as a hole in the panel would.
    QLinearGradient rim(bounds.topLeft(), bounds.bottomLeft());
    rim.setColorAt(0.0, QColor(mix(panel, qRgb(0, 0, 0), 0.45)));
    rim.setColorAt(1.0, QColor(mix(panel, qRgb(255, 255, 255), 0.18)));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(c, r, r);

    QRadialGradient hollow(QPointF(c.x(), c.y() + r * 0.25), r);
    hollow.setColorAt(0.0, QColor(mix(panel, qRgb(0, 0, 0), 0.10)));
    hollow.setColorAt(1.0, QColor(mix(panel, qRgb(0, 0, 0), 0.30)));
    p.setBrush(hollow);
    // The hollow is inset 1.5 pixels, which leaves the bevel as a thin ring, and its gradient is
    // centred a quarter radius low.
    p.drawEllipse(c, r - 1.5, r - 1.5);
    p.restore();
}

void operatorMark(QPainter &p, const QRectF &bounds, QRgb letters, QRgb accent)
{
    // Designed on a 200 x 58 grid, then fitted.
    const QSizeF design(200, 58);
    // One scale for both axes, the smaller of the two, and the result is centred. Example: a 194 x
    // 52 area gives min(0.97, 0.897) = 0.897, so the mark is about 179 wide with about 7 pixels
    // spare on each side.
    const qreal scale = std::min(bounds.width() / design.width(), bounds.height() / design.height());
    const QPointF origin(bounds.center().x() - design.width() * scale / 2,
                         bounds.center().y() - design.height() * scale / 2);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(origin);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);

    // Wordmark: the bold face, leaned forward like the speed lines.
    QFont bold = face(100, QFont::Bold);
    QPainterPath word;
    word.addText(0, 0, bold, QStringLiteral("ZEV"));
    const QRectF raw = word.boundingRect();
    // The text path is scaled so its ink is 38 design units high, whatever the face's own metrics.
    const qreal capScale = 38.0 / raw.height();
    QTransform place;
    place.translate(44, 44);
    place.shear(-0.24, 0);
    place.scale(capScale, capScale);
    // These steps apply to points from last to first: move the ink's bottom-left to the origin,
    // scale, shear and then move it to (44, 44). The shear therefore pivots on the baseline, and
    // higher points move right, so the word leans forward.
    place.translate(-raw.left(), -raw.bottom());
    word = place.map(word);
    const QRectF wordBox = word.boundingRect();

    // Speed lines run into the Z.
    const qreal lineY[] = {14, 24, 34};
    const qreal lineFrom[] = {14, 2, 10};
    for (int i = 0; i < 3; ++i) {
        QPainterPath line;
        const qreal y = lineY[i];
        // Each line ends 6 units inside the word's left edge, less 3 units for each line down. The
        // word is painted after the lines, so it covers their ends.
        const qreal end = wordBox.left() + 6 - i * 3.0;
        line.moveTo(lineFrom[i], y + 2);
        line.lineTo(end, y);
        line.lineTo(end - 2, y + 5);
        line.lineTo(lineFrom[i] + 3, y + 3.4);
        line.closeSubpath();
        p.setBrush(QColor(accent));
        p.drawPath(line);
    }

    p.setBrush(QColor(letters));
    p.drawPath(word);

    // The swoosh: a tapered arc under the word, rising past its end.
    QPainterPath swoosh;
    swoosh.moveTo(22, 52);
    swoosh.cubicTo(80, 62, 150, 59, 198, 25.5);
    swoosh.lineTo(197, 28);
    swoosh.cubicTo(150, 54, 80, 55, 22, 52);
    p.setBrush(QColor(accent));
    p.drawPath(swoosh);
    p.restore();
}

void logoBox(QPainter &p, const QRect &box, const QRect &markArea, const QRect &clockSlot, qreal slotRadius)
{
    constexpr QRgb kTop = qRgb(30, 112, 204);
    constexpr QRgb kBottom = qRgb(8, 42, 110);
    constexpr QRgb kAccent = qRgb(255, 186, 24);

    p.save();
    // Three stops, with the middle one 55% of the way towards the bottom colour, so the upper half
    // darkens faster than the lower half.
    verticalRamp(p, box, {{0.0, kTop}, {0.5, mix(kTop, kBottom, 0.55)}, {1.0, kBottom}});

    // A broad diagonal sheen across the upper part.
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(box);
    QPainterPath sheen;
    sheen.moveTo(box.left(), box.top());
    sheen.lineTo(box.left() + box.width() * 0.72, box.top());
    sheen.lineTo(box.left() + box.width() * 0.40, box.bottom() + 1);
    sheen.lineTo(box.left(), box.bottom() + 1);
    sheen.closeSubpath();
    QLinearGradient sheenFade(box.topLeft(), box.bottomLeft());
    sheenFade.setColorAt(0.0, QColor(255, 255, 255, 30));
    sheenFade.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(sheen, sheenFade);
    // Antialiasing is off for the bevel so each edge stays a crisp one-pixel line.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Crisp bevel: light top and left edge, dark bottom and right edge.
    p.fillRect(QRect(box.left(), box.top(), box.width(), 1), withAlpha(kWhite, 90));
    p.fillRect(QRect(box.left(), box.top() + 1, 1, box.height() - 1), withAlpha(kWhite, 45));
    p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), withAlpha(qRgb(0, 0, 0), 110));
    p.fillRect(QRect(box.right(), box.top() + 1, 1, box.height() - 2), withAlpha(qRgb(0, 0, 0), 80));

    // An empty slot rectangle skips the clock slot.
    if (!clockSlot.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath slot;
        slot.addRoundedRect(QRectF(clockSlot), slotRadius, slotRadius);
        QLinearGradient dark(clockSlot.topLeft(), clockSlot.bottomLeft());
        dark.setColorAt(0.0, QColor(2, 16, 48));
        dark.setColorAt(1.0, QColor(6, 28, 74));
        p.fillPath(slot, dark);
        // A faint lit rim so the slot reads as set into the box.
        p.save();
        // The stroke is clipped to the slot, so only the inner half of the 2-pixel pen shows.
        p.setClipPath(slot);
        p.strokePath(slot, QPen(withAlpha(qRgb(120, 180, 255), 90), 2));
        p.restore();
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    // The restore removes the clip to the box before the mark is painted. The mark is painted
    // last, on top of everything else.
    p.restore();

    operatorMark(p, markArea, kWhite, kAccent);
}

} // namespace zev::artwork::paint
