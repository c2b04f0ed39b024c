// The run overlay's feed path, measured:
//  - feed to screen: a block written by the console on loopback until the
//    changed time label gets painted, one record per block;
//  - the record loop's cost against the block's length;
//  - memory over a million records (the diagnostic views are bounded).
// Run:  overlay_feed   (headless; needs no database)
#include "tests/support/headlessapp.h"
#include "core/shell/program.h"
#include "tests/support/feedfaults.h"
#include "tests/test_overlay_rig.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <cstdio>

using namespace zev;
using namespace zev::shell;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// Quits the loop when the watched widget gets painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    QEventLoop loop;
    qint64 paintedAtNs = 0;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && loop.isRunning()) {
            paintedAtNs = clock->nsecsElapsed();
            loop.quit();
        }
        return false;
    }
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

QString blockOf(int records, int seed)
{
    QString block;
    for (int i = 0; i < records; ++i)
        block += QStringLiteral("PA:%1.%2@").arg(1 + (seed + i) % 9).arg((seed + i) % 1000, 3, 10, QLatin1Char('0'));
    return block;
}

void feedToScreen(OverlayRig &rig, int samples)
{
    rig.window->link.TimerErroTimer(); // discovery finds nobody, the feed opens on loopback all the same
    QElapsedTimer wait;
    wait.start();
    while (rig.console->clientCount() < 1 && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto *label = rig.ctl<Label>("lbl60A");
    PaintWatch watch(label);
    QElapsedTimer clock;
    clock.start();
    watch.clock = &clock;
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        const QByteArray block = QStringLiteral("PA:%1.%2@").arg(1 + i % 9).arg(i % 1000, 3, 10, QLatin1Char('0')).toLatin1();
        QTimer::singleShot(2000, &watch.loop, &QEventLoop::quit); // a lost sample ends, it does not hang
        const qint64 sent = clock.nsecsElapsed();
        rig.console->send(block);
        watch.paintedAtNs = 0;
        watch.loop.exec();
        if (watch.paintedAtNs)
            ms.push_back(double(watch.paintedAtNs - sent) / 1e6);
    }
    std::printf("feed to screen: %zu of %d records painted; median %.3f ms (%.1f%% of a 60 Hz frame), "
                "p99 %.3f ms (%.1f%% of a frame)\n",
                ms.size(), samples, percentile(ms, 0.5), 100 * percentile(ms, 0.5) / kFrameMs, percentile(ms, 0.99),
                100 * percentile(ms, 0.99) / kFrameMs);
}

double blockMs(OverlayRig &rig, int records)
{
    const QString block = blockOf(records, records);
    QElapsedTimer clock;
    clock.start();
    rig.feed(block);
    return double(clock.nsecsElapsed()) / 1e6;
}

void recordLoopGrowth(OverlayRig &rig)
{
    std::vector<double> small, large;
    for (int round = 0; round < 5; ++round) {
        small.push_back(blockMs(rig, 1000));
        large.push_back(blockMs(rig, 10000));
    }
    const double s = percentile(small, 0.5), l = percentile(large, 0.5);
    std::printf("record loop: block of 1,000 records %.1f ms, of 10,000 records %.1f ms (median of 5): %.2fx\n", s, l, l / s);
}

// Blocks of ten records, as a busy console sends them.
void memoryOverAMillion(OverlayRig &rig)
{
    constexpr int kPerBlock = 10;
    QElapsedTimer clock;
    clock.start();
    std::printf("memory: before %ld KiB", feedfaults::residentKib());
    for (int block = 1; block <= 1000000 / kPerBlock; ++block) {
        rig.feed(blockOf(kPerBlock, block));
        if (block * kPerBlock % 250000 == 0)
            std::printf(", after %dk records %ld KiB", block * kPerBlock / 1000, feedfaults::residentKib());
    }
    std::printf("; Memo1 %lld lines, %.1f us per record\n", qlonglong(rig.window->views.Memo1->lines().size()),
                double(clock.nsecsElapsed()) / 1e3 / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    qunsetenv("ZEV_DB_PORT");
    OverlayRig rig(false);
    rig.window->show();
    QCoreApplication::processEvents();
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == QLatin1String("screen"))
        feedToScreen(rig, 3000);
    if (only.isEmpty() || only == QLatin1String("growth"))
        recordLoopGrowth(rig);
    if (only.isEmpty() || only == QLatin1String("memory"))
        memoryOverAMillion(rig);
    return 0;
}
