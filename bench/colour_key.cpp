// Figures of drawing a bitmap transparent on its bottom-left colour, on large
// pictures: the picture control's setPicture, which keys by a scan-line loop,
// against Qt's createMaskFromColor + setAlphaChannel. Both give the same
// pixels; the loop stays while it is the faster.
//   QT_QPA_PLATFORM=offscreen colour_key [rounds]
#include "tests/support/headlessapp.h"
#include "core/shell/widgets.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zev;
using namespace zev::shell;

namespace {

// A logo-like bitmap: a plain background, shapes, and grain in half of it so
// that no pixel test is predictable from its neighbour.
QImage bitmap(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(20, 160, 60));
    QPainter painter(&image);
    painter.setBrush(QColor(240, 200, 30));
    painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(size.width() / 8, size.height() / 8, -size.width() / 8, -size.height() / 8));
    painter.end();
    QRandomGenerator grain(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = size.width() / 2; x < size.width(); ++x)
            if (grain.bounded(2))
                line[x] = qRgb(int(grain.bounded(256)), 160, 60);
    }
    return image;
}

QImage byMask(const QImage &source)
{
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    keyed.setAlphaChannel(keyed.createMaskFromColor(keyed.pixel(0, keyed.height() - 1), Qt::MaskOutColor));
    return keyed;
}

double medianMs(int rounds, const std::function<void()> &run)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

bool samePixels(QImage a, QImage b)
{
    return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) == b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 15;
    std::printf("%-11s %12s %12s %s\n", "picture", "setPicture", "Qt's mask", "same pixels");
    for (const QSize size : {QSize(1320, 600), QSize(1920, 1080), QSize(4000, 3000)}) {
        const QImage source = bitmap(size);
        Picture control;
        control.setTransparent(true);
        const double shipped = medianMs(rounds, [&] { control.setPicture(source); });
        const double mask = medianMs(rounds, [&] { byMask(source); });
        const bool same = samePixels(control.picture(), byMask(source));
        std::printf("%4dx%-6d %9.2f ms %9.2f ms %s\n", size.width(), size.height(), shipped, mask, same ? "yes" : "NO");
    }
    return 0;
}
