// Pictures of the fill-and-key output, for the README and for review by eye:
// tempos-tv after a finished run and tela-lista with its cards, each in both
// outputs, over a camera frame of a drag strip painted here:
//   NAME-fill.png, NAME-key.png      the two output windows
//   NAME-linear-key.png              fill and key through a linear keyer over the camera
//   NAME-chroma-key.png              the key-colour window through a chroma key over the camera
//   camera.png                       the camera frame
//   fill-key.png                     all of it side by side, reduced, for the README
// Needs the test server:  QT_QPA_PLATFORM=offscreen ZEV_DB_PORT=<port> fill_key_screens OUTDIR
#include "tests/support/headlessapp.h"
#include "bench/fill_key_scenes.h"
#include "bench/screenshots.h"
#include "assets/typeface.h"
#include "tools/console-sim/samplepictures.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace zev;
using namespace zev::shell;
using namespace zev::text;

namespace {

// ---- the camera frame ----------------------------------------------------------

constexpr QSize kCameraSize(1920, 1080);
constexpr QPointF kVanishing(960, 440);

// Perspective along the strip: `near` from 1 (just below the frame) to 0 (the
// horizon) shrinks everything towards the vanishing point; `across` is -1 at
// the left wall and 1 at the right one, `up` is metres above the ground.
QPointF ground(double across, double near, double up = 0)
{
    constexpr double kHalfWidth = 1500; // the strip's half width at near = 1, 7.5 m
    constexpr double kPixelsPerMetre = kHalfWidth / 7.5;
    const double y = kVanishing.y() + (kCameraSize.height() + 140 - kVanishing.y()) * near;
    return {kVanishing.x() + across * kHalfWidth * near, y - up * kPixelsPerMetre * near};
}

double metres(double near)
{
    return 200 * near;
}

// How near something is, `distance` metres down the strip.
double nearAt(double distance)
{
    return 1 / (1 + distance / 8);
}

QPolygonF band(double fromAcross, double toAcross, double nearFrom, double nearTo)
{
    return QPolygonF({ground(fromAcross, nearFrom), ground(toAcross, nearFrom), ground(toAcross, nearTo), ground(fromAcross, nearTo)});
}

void paintSky(QPainter &p)
{
    QLinearGradient sky(0, 0, 0, kVanishing.y());
    sky.setColorAt(0, QColor(62, 108, 168));
    sky.setColorAt(0.75, QColor(150, 178, 205));
    sky.setColorAt(1, QColor(212, 206, 192));
    p.fillRect(QRectF(0, 0, kCameraSize.width(), kVanishing.y() + 10), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 18; ++i) {
        const QPointF centre(random.bounded(kCameraSize.width()), 40 + random.bounded(260));
        const double radius = 60 + random.bounded(150);
        QRadialGradient cloud(centre, radius);
        cloud.setColorAt(0, QColor(255, 255, 255, 130));
        cloud.setColorAt(1, QColor(255, 255, 255, 0));
        p.save();
        p.translate(centre);
        p.scale(2.6, 0.4);
        p.translate(-centre);
        p.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), cloud);
        p.restore();
    }
}

// Trees along the horizon, then the grass.
void paintGround(QPainter &p)
{
    QRandomGenerator random(11);
    QPainterPath trees;
    trees.moveTo(0, kVanishing.y() + 10);
    for (int x = 0; x <= kCameraSize.width(); x += 6)
        trees.lineTo(x, kVanishing.y() - 22 - 8 * std::sin(x / 37.0) - 6 * std::sin(x / 13.0) - random.bounded(5.0)
                            - 26 * std::exp(-std::pow((x - 1540) / 200.0, 2)));
    trees.lineTo(kCameraSize.width(), kVanishing.y() + 10);
    p.fillPath(trees, QColor(52, 78, 58));
    for (int i = 0; i < 2500; ++i) {
        const QPointF at(random.bounded(kCameraSize.width()), kVanishing.y() - random.bounded(50));
        if (trees.contains(at))
            p.fillRect(QRectF(at, QSizeF(4, 3)), random.bounded(2) ? QColor(78, 108, 72) : QColor(36, 58, 44));
    }
    QLinearGradient grass(0, kVanishing.y(), 0, kCameraSize.height());
    grass.setColorAt(0, QColor(118, 130, 90));
    grass.setColorAt(1, QColor(74, 100, 50));
    p.fillRect(QRectF(0, kVanishing.y(), kCameraSize.width(), kCameraSize.height()), grass);
}

// The stands along the left, full of people, under a roof on posts.
void paintStands(QPainter &p)
{
    constexpr double kFront = -1.5, kBack = -3.2, kRise = 9, kFrom = 0.95, kTo = 0.05;
    const QPolygonF stands({ground(kFront, kFrom), ground(kFront, kTo), ground(kBack, kTo, kRise), ground(kBack, kFrom, kRise)});
    p.setBrush(QColor(128, 126, 122));
    p.drawPolygon(stands);
    p.save();
    QPainterPath clip;
    clip.addPolygon(stands);
    p.setClipPath(clip);
    QRandomGenerator random(23);
    const QColor shirts[] = {{150, 58, 52}, {205, 200, 190}, {58, 72, 108}, {196, 168, 72}, {46, 46, 50}, {92, 110, 82}, {176, 112, 72}};
    for (int i = 0; i < 16000; ++i) {
        const double near = nearAt(random.bounded(280.0) + 2), step = random.bounded(1.0);
        const QPointF at = ground(kFront + (kBack - kFront) * step, near, 0.4 + kRise * step);
        const double size = metres(near) * 0.28;
        p.setBrush(shirts[random.bounded(int(std::size(shirts)))].darker(100 + random.bounded(40)));
        p.drawEllipse(at, size * 0.8, size);
        p.setBrush(QColor(176 + random.bounded(50), 130 + random.bounded(40), 100 + random.bounded(20)));
        p.drawEllipse(at - QPointF(0, size * 1.2), size * 0.5, size * 0.5);
    }
    p.restore();
    p.setBrush(QColor(64, 66, 70));
    p.drawPolygon(QPolygonF({ground(kFront, kFrom, kRise + 3), ground(kFront, kTo, kRise + 3), ground(kBack, kTo, kRise + 4.5),
                             ground(kBack, kFrom, kRise + 4.5)}));
    for (double distance = 4; distance < 200; distance += 18) {
        const double near = nearAt(distance);
        const QPointF foot = ground(kFront, near), top = ground(kFront, near, kRise + 3);
        p.fillRect(QRectF(foot.x() - metres(near) * 0.1, top.y(), metres(near) * 0.2, foot.y() - top.y()), QColor(84, 86, 90));
    }
}

// Tents and light towers on the right.
void paintPits(QPainter &p)
{
    const struct { double across, distance, width, height; QColor colour; } tents[] = {
        {2.4, 70, 0.6, 3, QColor(232, 232, 228)}, {2.2, 45, 0.7, 3.2, QColor(186, 44, 40)}, {2.6, 25, 0.9, 3.5, QColor(236, 236, 232)},
        {3.4, 12, 1.0, 3.6, QColor(40, 82, 150)},
    };
    for (const auto &tent : tents) {
        const double near = nearAt(tent.distance);
        const QPointF left = ground(tent.across, near), right = ground(tent.across + tent.width, near);
        const double height = metres(near) * tent.height;
        p.setBrush(tent.colour.darker(150));
        p.drawRect(QRectF(left.x(), left.y() - height * 0.55, right.x() - left.x(), height * 0.55));
        p.setBrush(tent.colour);
        p.drawPolygon(QPolygonF({left - QPointF(0, height * 0.55), right - QPointF(0, height * 0.55),
                                 right - QPointF(metres(near) * 0.6, height), left + QPointF(metres(near) * 0.6, -height)}));
    }
    for (const double distance : {6.0, 30.0, 80.0, 160.0}) {
        const double near = nearAt(distance);
        const QPointF foot = ground(1.6, near), top = ground(1.6, near, 16);
        p.fillRect(QRectF(foot.x(), top.y(), metres(near) * 0.25, foot.y() - top.y()), QColor(70, 72, 76));
        p.fillRect(QRectF(foot.x() - metres(near) * 1.2, top.y() - metres(near) * 0.8, metres(near) * 2.6, metres(near) * 0.8),
                   QColor(236, 236, 226));
    }
}

// Asphalt, rubbered lanes, lines and the two concrete walls.
void paintStrip(QPainter &p)
{
    constexpr double kEnd = 0.02;
    QLinearGradient asphalt(0, kVanishing.y(), 0, kCameraSize.height());
    asphalt.setColorAt(0, QColor(136, 134, 128));
    asphalt.setColorAt(1, QColor(88, 88, 90));
    p.setBrush(asphalt);
    p.drawPolygon(band(-1, 1, 1, kEnd));
    for (const double lane : {-0.5, 0.5}) {
        p.setBrush(QColor(34, 34, 36, 110));
        p.drawPolygon(band(lane - 0.22, lane + 0.22, 1, 0.05));
        p.setBrush(QColor(20, 20, 22, 110));
        p.drawPolygon(band(lane - 0.16, lane - 0.06, 1, 0.12));
        p.drawPolygon(band(lane + 0.06, lane + 0.16, 1, 0.12));
    }
    p.setBrush(QColor(232, 232, 224));
    p.drawPolygon(band(-0.01, 0.01, 1, kEnd));
    p.drawPolygon(band(-0.93, -0.91, 1, kEnd));
    p.drawPolygon(band(0.91, 0.93, 1, kEnd));
    p.setBrush(QColor(246, 246, 240)); // the starting line
    p.drawPolygon(band(-0.91, 0.91, nearAt(14.3), nearAt(14.6)));
    for (const double side : {-1.0, 1.0})
        for (int block = 0; block < 160; ++block) {
            const double from = nearAt(block * 2.0), to = nearAt(block * 2.0 + 2);
            p.setBrush(block % 2 ? QColor(208, 206, 198) : QColor(190, 188, 180));
            p.drawPolygon(QPolygonF({ground(side, from), ground(side, to), ground(side, to, 0.8), ground(side, from, 0.8)}));
            p.setBrush(block % 4 < 2 ? QColor(188, 44, 38) : QColor(236, 236, 232));
            p.drawPolygon(QPolygonF({ground(side, from, 0.8), ground(side, to, 0.8), ground(side, to, 0.9), ground(side, from, 0.9)}));
        }
}

void glow(QPainter &p, QPointF at, double radius, QColor colour)
{
    QRadialGradient light(at, radius);
    light.setColorAt(0, colour.lighter(160));
    light.setColorAt(0.25, colour);
    QColor clear = colour;
    clear.setAlpha(0);
    light.setColorAt(1, clear);
    p.setBrush(light);
    p.drawEllipse(at, radius, radius);
}

// The start tree between the lanes: staged, and green on both sides.
void paintTree(QPainter &p)
{
    const double near = nearAt(20);
    const QPointF foot = ground(0, near), top = ground(0, near, 3.2);
    const double m = metres(near);
    p.fillRect(QRectF(foot.x() - m * 0.06, top.y(), m * 0.12, foot.y() - top.y()), QColor(50, 50, 54));
    const QRectF box(foot.x() - m * 0.32, top.y() - m * 1.5, m * 0.64, m * 1.6);
    p.setBrush(QColor(24, 24, 28));
    p.drawRoundedRect(box, m * 0.05, m * 0.05);
    for (const double side : {-1.0, 1.0})
        for (int row = 0; row < 7; ++row) {
            const QPointF lamp(box.center().x() + side * m * 0.15, box.top() + m * (0.14 + row * 0.21));
            const bool lit = row < 2 || row == 5;
            const QColor colour = row < 2 ? QColor(255, 250, 220) : row < 5 ? QColor(255, 160, 20) : row == 5 ? QColor(40, 255, 90) : QColor(255, 30, 30);
            p.setBrush(lit ? colour : colour.darker(400));
            p.drawEllipse(lamp, m * 0.07, m * 0.07);
            if (lit)
                glow(p, lamp, m * (row == 5 ? 0.45 : 0.22), QColor(colour.red(), colour.green(), colour.blue(), 150));
        }
}

// A car from behind, staged on its lane.
void paintCar(QPainter &p, double lane, QColor body)
{
    const double near = nearAt(10);
    const QPointF centre = ground(lane, near);
    const double w = metres(near) * 1.9, h = w * 0.6;
    p.setBrush(QColor(0, 0, 0, 100)); // shadow on the asphalt
    p.drawEllipse(centre, w * 0.6, h * 0.09);
    const QRectF tyre(centre.x() - w * 0.5, centre.y() - h * 0.45, w * 0.22, h * 0.45);
    p.setBrush(QColor(22, 22, 24));
    p.drawRoundedRect(tyre, w * 0.03, w * 0.03);
    p.drawRoundedRect(tyre.translated(w * 0.78, 0), w * 0.03, w * 0.03);
    QLinearGradient paint(0, centre.y() - h, 0, centre.y());
    paint.setColorAt(0, body.lighter(135));
    paint.setColorAt(0.6, body);
    paint.setColorAt(1, body.darker(170));
    p.setBrush(paint);
    const auto at = [&](double x, double y) { return QPointF(centre.x() + x * w, centre.y() - y * h); };
    p.drawPolygon(QPolygonF({at(-0.44, 0.14), at(0.44, 0.14), at(0.45, 0.55), at(0.3, 0.62), at(0.24, 0.95), at(-0.24, 0.95),
                             at(-0.3, 0.62), at(-0.45, 0.55)}));
    p.setBrush(QColor(34, 40, 50)); // rear window
    p.drawPolygon(QPolygonF({at(-0.22, 0.64), at(0.22, 0.64), at(0.19, 0.9), at(-0.19, 0.9)}));
    for (const double side : {-1.0, 1.0})
        glow(p, at(side * 0.34, 0.42), w * 0.07, QColor(255, 36, 24));
    p.setBrush(QColor(28, 28, 30)); // bumper and wing
    p.drawRect(QRectF(at(-0.46, 0.24), at(0.46, 0.16)));
    p.drawRect(QRectF(at(-0.38, 1.12), at(0.38, 1.06)));
    p.drawRect(QRectF(at(-0.3, 1.06), at(-0.27, 0.95)));
    p.drawRect(QRectF(at(0.27, 1.06), at(0.3, 0.95)));
}

// Soft focus, darker corners, the warm light of the late afternoon, and grain.
void finishLikeACamera(QImage &frame)
{
    frame = frame.scaled(frame.size() * 0.4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&frame);
    QRadialGradient vignette(QPointF(frame.width() / 2.0, frame.height() * 0.45), frame.width() * 0.72);
    vignette.setColorAt(0.5, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(frame.rect(), vignette);
    QLinearGradient sun(0, 0, frame.width(), frame.height() / 2);
    sun.setColorAt(0, QColor(255, 186, 100, 46));
    sun.setColorAt(1, QColor(255, 186, 100, 0));
    p.fillRect(frame.rect(), sun);
    p.end();
    QRandomGenerator grain(5);
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const int noise = int(grain.bounded(5)) - 2;
            line[x] = qRgb(qBound(0, qRed(line[x]) + noise, 255), qBound(0, qGreen(line[x]) + noise, 255),
                           qBound(0, qBlue(line[x]) + noise, 255));
        }
    }
}

// A camera behind the start line looking down the strip: stands on the left,
// pits on the right, two cars staged, the tree on green.
QImage cameraFrame()
{
    QImage frame(kCameraSize, QImage::Format_RGB32);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    paintSky(p);
    paintGround(p);
    paintPits(p);
    paintStrip(p);
    paintStands(p);
    paintTree(p);
    paintCar(p, -0.5, QColor(30, 86, 176));
    paintCar(p, 0.5, QColor(222, 182, 34));
    p.end();
    finishLikeACamera(frame);
    return frame;
}

// The camera frame filling `size`, cut at the sides or the top as a camera
// framed for that size would be.
QImage cameraFor(const QImage &camera, QSize size)
{
    const QImage scaled = camera.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QPoint from((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) * 2 / 3);
    return scaled.copy(QRect(from, size));
}

// ---- keyers --------------------------------------------------------------------

// A linear keyer with a premultiplied fill: the fill plus the camera where
// the key lets it through.
QImage linearKey(const QImage &fill, const QImage &key, const QImage &camera)
{
    QImage out(fill.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto *f = reinterpret_cast<const QRgb *>(fill.constScanLine(y));
        const auto *k = reinterpret_cast<const QRgb *>(key.constScanLine(y));
        const auto *c = reinterpret_cast<const QRgb *>(camera.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int through = 255 - qRed(k[x]);
            const auto channel = [&](int fillValue, int cameraValue) {
                return qMin(255, fillValue + (cameraValue * through + 127) / 255);
            };
            o[x] = qRgb(channel(qRed(f[x]), qRed(c[x])), channel(qGreen(f[x]), qGreen(c[x])), channel(qBlue(f[x]), qBlue(c[x])));
        }
    }
    return out;
}

// A chroma keyer set to the key colour: as a mixer's, it keys on the hue and
// its strength, whatever the brightness, so that the camera shows wherever
// the picture is magenta enough.
QImage chromaKey(const QImage &keyColourPicture, const QImage &camera)
{
    constexpr int kHue = 300, kHueRange = 25, kLeastSaturation = 110, kLeastValue = 60;
    QImage out = keyColourPicture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *c = reinterpret_cast<const QRgb *>(camera.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QColor colour = QColor::fromRgb(o[x]);
            if (colour.hsvSaturation() >= kLeastSaturation && colour.value() >= kLeastValue
                && qAbs(colour.hsvHue() - kHue) <= kHueRange)
                o[x] = c[x];
        }
    }
    return out;
}

// The most any channel of the keyer's picture differs from the alpha render
// drawn over the camera: the fill and key carry the render exactly.
int largestDifference(const QImage &keyed, const QImage &alphaRender, const QImage &camera)
{
    QImage reference = camera.convertToFormat(QImage::Format_RGB32);
    QPainter(&reference).drawImage(0, 0, alphaRender);
    int largest = 0;
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x) {
            const QRgb a = keyed.pixel(x, y), b = reference.pixel(x, y);
            largest = qMax(largest, qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
        }
    return largest;
}

// ---- the pictures --------------------------------------------------------------

constexpr int kTileWidth = 480;
constexpr int kDetailWidth = kTileWidth / 2; // details are shown twice their size
constexpr int kGap = 10;
constexpr int kCaption = 24;

struct Shots
{
    QString name;
    QImage fill, key, linear, chroma;
    struct Detail
    {
        QRect area;
        QString linear, chroma; // what each keyer did there
    };
    QList<Detail> details; // parts worth a closer look
};

QImage grabbed(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The screen in both outputs, as the keyers would put it over the camera.
Shots shoot(const QString &name, Program &keyColour, Program &fillKey, const QImage &camera, ScreenshotWriter &writer)
{
    QCoreApplication::processEvents();
    FillKeyOutput::presentPending();
    Shots shots{name, grabbed(fillKey.output()->fillWindow()), grabbed(fillKey.output()->keyWindow()), {}, {}, {}};
    const QImage behind = cameraFor(camera, shots.fill.size());
    shots.linear = linearKey(shots.fill, shots.key, behind);
    shots.chroma = chromaKey(grabbed(keyColour.window()), behind);
    std::printf("%s: fill and key through a linear keyer against the alpha render over the camera: largest difference %d\n",
                qPrintable(name), largestDifference(shots.linear, renderAlpha(fillKey.window()), behind));
    writer.save(shots.fill, name + QStringLiteral("-fill"));
    writer.save(shots.key, name + QStringLiteral("-key"));
    writer.save(shots.linear, name + QStringLiteral("-linear-key"));
    writer.save(shots.chroma, name + QStringLiteral("-chroma-key"));
    return shots;
}

bool temposTv(const QImage &camera, ScreenshotWriter &writer, QList<Shots> &all)
{
    const auto keyColour = fillkeyscenes::finishedRun(Output::KeyColour);
    const auto fillKey = fillkeyscenes::finishedRun(Output::FillKey);
    if (!keyColour || !fillKey)
        return false;
    all.append(shoot(QStringLiteral("tempos-tv"), *keyColour->program, *fillKey->program, camera, writer));
    return true;
}

// The sample event's portrait of a driver, the suit dyed magenta: a colour
// that a chroma key set to the key colour takes out of the picture.
bool dyeSuitMagenta(TestDatabase &db, int vehicle)
{
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("select FOTO_PILOTO from VEICULO where CODIGO = ?"));
    query.addBindValue(vehicle);
    QImage portrait;
    if (!query.exec() || !query.next() || !portrait.loadFromData(query.value(0).toByteArray()))
        return false;
    portrait = portrait.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < portrait.height(); ++y)
        for (int x = 0; x < portrait.width(); ++x) {
            const QColor colour = portrait.pixelColor(x, y);
            if (colour.hsvSaturation() > 180 && colour.value() > 100) // the suit: the one strong colour
                portrait.setPixelColor(x, y, QColor::fromHsv(300, colour.hsvSaturation(), qMin(255, colour.value() + 40)));
        }
    return db.insertBlob(QStringLiteral("VEICULO"), QStringLiteral("CODIGO"), vehicle, QStringLiteral("FOTO_PILOTO"),
                         sim::pictureFile(portrait, QStringLiteral("suit.png")));
}

// Where a control of the screen is, in the screen.
QRect placeOf(Program &program, const char *control)
{
    const QWidget *widget = program.window().ctl(control);
    return {widget->mapTo(&program.window(), QPoint()), widget->size()};
}

bool telaLista(const QImage &camera, ScreenshotWriter &writer, QList<Shots> &all)
{
    TestDatabase db;
    if (!db.isValid()) {
        std::fprintf(stderr, "tela-lista: %s\n", qPrintable(db.errorString()));
        return false;
    }
    sim::loadSampleEvent(db.database());
    if (!dyeSuitMagenta(db, 102)) {
        std::fprintf(stderr, "tela-lista: no portrait to dye: %s\n", qPrintable(db.errorString()));
        return false;
    }
    QTemporaryDir photos[2];
    const auto keyColour = fillkeyscenes::telaLista(db, photos[0].path(), Output::KeyColour);
    const auto fillKey = fillkeyscenes::telaLista(db, photos[1].path(), Output::FillKey);
    for (Program *program : {keyColour.get(), fillKey.get()})
        fillkeyscenes::faceoffWindow(*program).link.handleBlock(fillkeyscenes::kCards);
    Shots shots = shoot(QStringLiteral("tela-lista"), *keyColour, *fillKey, camera, writer);
    // The foot of the versus emblem with the logo strip, and the magenta suit.
    const QRect versus = placeOf(*fillKey, "pnlVersus"), driver = placeOf(*fillKey, "fotoPilotoB");
    const int left = kDetailWidth / 2;
    shots.details = {
        {QRect(versus.center().x() - left, versus.bottom() - 152, kDetailWidth, 140),
         QStringLiteral("fill and key: soft edges, the shadow, every stroke"),
         QStringLiteral("key colour: hard edges, a thin stroke cut")},
        {QRect(driver.center().x() - left, driver.bottom() - 110, kDetailWidth, 100),
         QStringLiteral("fill and key: a magenta suit in a photo stays"),
         QStringLiteral("key colour: the chroma key takes it out")},
    };
    all.append(shots);
    return true;
}

// ---- the README's picture -------------------------------------------------------

struct Tile
{
    QImage image;
    QString caption;
};

// Two pictures side by side, each under its caption, scaled to the tile's
// width (details enlarged pixel for pixel); returns the height used.
int pair(QPainter &p, int top, const Tile &left, const Tile &right, Qt::TransformationMode scaling = Qt::SmoothTransformation)
{
    int height = 0;
    for (const auto &[tile, x] : {std::pair{&left, kGap}, std::pair{&right, 2 * kGap + kTileWidth}}) {
        const QImage image = tile->image.scaledToWidth(kTileWidth, scaling);
        p.drawText(QRect(x, top, kTileWidth, kCaption), Qt::AlignLeft | Qt::AlignVCenter, tile->caption);
        p.drawImage(x, top + kCaption, image);
        height = qMax(height, image.height());
    }
    return kCaption + height + kGap;
}

// Per screen: the two outputs on top, below them what the viewer sees with
// each way of keying; then the details, enlarged.
QImage sheet(const QList<Shots> &all)
{
    QImage out(2 * kTileWidth + 3 * kGap, 4000, QImage::Format_RGB32); // cut to what was drawn
    out.fill(QColor(32, 34, 40));
    QPainter p(&out);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(artwork::ensureTypeface());
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(QColor(225, 228, 235));
    int top = kGap;
    for (const Shots &shots : all) {
        top += pair(p, top, {shots.fill, shots.name + QStringLiteral(": fill (ZEV_OUTPUT=fill-key)")},
                    {shots.key, shots.name + QStringLiteral(": key")});
        top += pair(p, top, {shots.linear, QStringLiteral("fill and key, linear key over the camera")},
                    {shots.chroma, QStringLiteral("key colour, chroma key over the camera")});
    }
    for (const Shots &shots : all)
        for (const Shots::Detail &detail : shots.details)
            top += pair(p, top, {shots.linear.copy(detail.area), detail.linear + QStringLiteral(" (2x)")},
                        {shots.chroma.copy(detail.area), detail.chroma + QStringLiteral(" (2x)")}, Qt::FastTransformation);
    p.end();
    return out.copy(0, 0, out.width(), top);
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    const std::optional<QString> folder = screenshotFolder(argc, argv);
    if (!folder)
        return 2;
    ScreenshotWriter writer(*folder);
    const QImage camera = cameraFrame();
    writer.save(camera, QStringLiteral("camera"));
    QList<Shots> all;
    if (!temposTv(camera, writer, all) || !telaLista(camera, writer, all))
        return 1;
    writer.save(sheet(all), QStringLiteral("fill-key"));
    return writer.ok() ? 0 : 1;
}
