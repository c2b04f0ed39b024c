#include "tools/console-sim/samplepictures.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zev::sim {

namespace {

// The face-off cards show the photos largest; these sizes suit them and shrink well.
constexpr QSize kPortraitSize(300, 270);
constexpr QSize kCarSize(360, 240);
constexpr QSize kLogoSize(200, 200);

// Neighbouring vehicle codes get far-apart colours.
QColor hueColor(int seed, int saturation, int value)
{
    return QColor::fromHsv(int(qHash(seed, 1252) % 360), saturation, value);
}

QString initials(const QString& name)
{
    QString letters;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.size() > 2) // "DA", "DE", "DOS" are not initials
            letters += word.front();
    }
    return letters.left(1) + (letters.size() > 1 ? letters.right(1) : QString());
}

QFont boldFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

QImage driverPortrait(const QString& driver, int seed)
{
    QImage image(kPortraitSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QRadialGradient backdrop(QPointF(150, 90), 260);
    backdrop.setColorAt(0, hueColor(seed, 60, 235));
    backdrop.setColorAt(1, hueColor(seed, 140, 120));
    p.fillRect(image.rect(), backdrop);

    // Racing suit over the shoulders, in the team's colour, with a white collar stripe.
    const QColor suit = hueColor(seed + 3, 200, 190);
    QPainterPath shoulders;
    shoulders.moveTo(20, 270);
    shoulders.cubicTo(30, 200, 80, 185, 150, 185);
    shoulders.cubicTo(220, 185, 270, 200, 280, 270);
    shoulders.closeSubpath();
    p.fillPath(shoulders, suit);
    p.setPen(QPen(Qt::white, 6));
    p.drawArc(QRectF(110, 165, 80, 50), 200 * 16, 140 * 16);

    const QColor skin = QColor::fromHsv(25, 90 + (seed * 13) % 80, 235 - (seed * 29) % 120);
    p.setPen(Qt::NoPen);
    p.setBrush(skin.darker(110));
    p.drawRoundedRect(QRectF(130, 150, 40, 45), 12, 12); // neck
    p.setBrush(skin);
    p.drawEllipse(QRectF(100, 50, 100, 120));           // head
    p.setBrush(QColor::fromHsv(30, 120, 50 + (seed * 17) % 80));
    p.drawChord(QRectF(96, 42, 108, 90), 0, 180 * 16);  // hair

    p.setPen(Qt::white);
    p.setFont(boldFont(34));
    p.drawText(QRectF(0, 215, 280, 50), Qt::AlignRight | Qt::AlignVCenter, initials(driver));
    return image;
}

QImage carPicture(const QString& number, int seed)
{
    QImage image(kCarSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 170);
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(210, 225, 235));
    p.fillRect(0, 0, 360, 170, sky);
    p.fillRect(0, 170, 360, 70, QColor(70, 72, 78)); // the strip
    p.fillRect(0, 200, 360, 3, QColor(235, 235, 235));

    // A long, low drag car in profile: body, cabin, wing.
    const QColor paint = hueColor(seed, 210, 210);
    QPainterPath body;
    body.moveTo(18, 175);
    body.lineTo(22, 140);
    body.cubicTo(60, 128, 120, 125, 150, 122);
    body.lineTo(200, 92);
    body.cubicTo(230, 84, 262, 88, 280, 118);
    body.cubicTo(310, 124, 338, 135, 344, 160);
    body.lineTo(342, 175);
    body.closeSubpath();
    p.setPen(QPen(paint.darker(160), 2));
    p.setBrush(paint);
    p.drawPath(body);
    p.setBrush(QColor(40, 50, 60));
    QPainterPath window;
    window.moveTo(162, 124);
    window.lineTo(205, 98);
    window.cubicTo(228, 92, 252, 96, 266, 122);
    window.closeSubpath();
    p.drawPath(window);
    p.setBrush(paint.darker(130));
    p.drawRect(QRectF(28, 118, 5, 22)); // rear wing on its strut
    p.drawRect(QRectF(8, 112, 34, 8));

    for (const double x : {78.0, 290.0}) {
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(QPointF(x, 175), x < 100 ? 34 : 26, x < 100 ? 34 : 26);
        p.setBrush(QColor(170, 170, 175));
        p.drawEllipse(QPointF(x, 175), 13, 13);
    }

    // The number roundel on the door.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(205, 145), 24, 20);
    p.setPen(Qt::black);
    p.setFont(boldFont(number.size() > 2 ? 16 : 22));
    p.drawText(QRectF(181, 125, 48, 40), Qt::AlignCenter, number);
    return image;
}

QImage eventLogo(const QString& title)
{
    // The screens draw the logo transparent on its bottom-left colour, so the background
    // takes one that nothing inside uses, close to the ring so that its soft edge shows no halo.
    QImage image(kLogoSize, QImage::Format_RGB32);
    image.fill(QColor(12, 18, 44));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor(20, 30, 70), 6));
    p.setBrush(QColor(200, 30, 40));
    p.drawEllipse(QRectF(14, 14, 172, 172));

    // A chequered band across the middle.
    p.setPen(Qt::NoPen);
    const int square = 12;
    for (int column = 0; column < 12; ++column) {
        for (int row = 0; row < 3; ++row) {
            p.setBrush((column + row) % 2 ? Qt::black : Qt::white);
            p.drawRect(28 + column * square, 82 + row * square, square, square);
        }
    }
    p.setPen(Qt::white);
    p.setFont(boldFont(19));
    p.drawText(QRectF(20, 40, 160, 36), Qt::AlignCenter, QStringLiteral("ARRANCADA"));
    p.setFont(boldFont(20));
    p.drawText(QRectF(24, 124, 152, 36), Qt::AlignCenter, title);
    return image;
}

QByteArray pictureFile(const QImage& picture, const QString& fileName)
{
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format == "jpg" ? "jpeg" : format.constData(), 88);
    return bytes;
}

} // namespace zev::sim
