// tempos-tv under a feed flood: a console on loopback writes lap-time records
// as fast as TCP lets it, and the program reads only what its record loop
// can take. Printed every second: resident memory, records handled and the
// text waiting for the record loop; at the end, records per second under the
// flood against the record loop's own speed with no socket at all.
// Run:  link_flood [seconds]   (headless; needs no database; 15 s by default)
#include "tests/support/feedfaults.h"
#include "tests/support/headlessapp.h"
#include "core/shell/program.h"
#include "tests/test_overlay_rig.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace zev;
using namespace zev::shell;
using namespace std::chrono_literals;

namespace {

// The value is the record's number, so the lap label tells how far the loop got.
QByteArray numbered(qint64 n)
{
    return "PA:" + QByteArray::number(n) + '@';
}

// The record loop fed blocks straight, no socket: median of five blocks.
double loopAlone(OverlayRig &rig)
{
    constexpr int kRecords = 10000;
    QString block;
    for (int n = 0; n < kRecords; ++n)
        block += QString::fromLatin1(numbered(n));
    std::vector<double> perSecond;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        rig.feed(block);
        perSecond.push_back(kRecords / (double(clock.nsecsElapsed()) / 1e9));
    }
    std::sort(perSecond.begin(), perSecond.end());
    return perSecond[perSecond.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    qunsetenv("ZEV_DB_PORT");
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 15;
    OverlayRig rig(false);
    rig.window->show();
    QCoreApplication::processEvents();
    const double alone = loopAlone(rig);

    rig.console->stopListening();
    feedfaults::FloodingFeed flood(numbered, std::chrono::seconds(seconds), "RA:0.321@", rig.console->feedPort());
    rig.window->link.TimerErroTimer(); // discovery finds nobody; the feed opens on loopback all the same
    auto *lap = rig.ctl<Label>("lbl60A");
    const auto handled = [lap] { return lap->text().toLongLong(); };

    // Sampled from a timer: the record loop lets it run between records.
    struct Sample { double s; qint64 handled; long kib; };
    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    QTimer every;
    every.setTimerType(Qt::PreciseTimer);
    QObject::connect(&every, &QTimer::timeout, [&] {
        const Sample now{double(clock.elapsed()) / 1000, handled(), feedfaults::residentKib()};
        std::printf("%5.1f s: resident %ld KiB, records handled %lld (+%lld), waiting %lld KiB\n", now.s, now.kib,
                    now.handled, now.handled - (samples.empty() ? 0 : samples.back().handled),
                    qlonglong(rig.window->link.queuedText() / 1024));
        samples.push_back(now);
    });
    every.start(1000);
    while (rig.text("lblReaA") != QLatin1String("0.321") && clock.elapsed() < (seconds + 120) * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    every.stop();
    std::printf("flood of %d s: %lld records sent; the record after it shown %.1f s after the flood ended\n", seconds,
                flood.recordsSent(), double(clock.elapsed()) / 1000 - seconds);

    // The steady part: from the third second to the end of the flood.
    std::vector<Sample> steady;
    std::copy_if(samples.begin(), samples.end(), std::back_inserter(steady),
                 [seconds](const Sample &x) { return x.s >= 3 && x.s <= seconds; });
    if (steady.size() < 2)
        return 1;
    const double under = double(steady.back().handled - steady.front().handled) / (steady.back().s - steady.front().s);
    std::printf("record loop: %.0f records per second under the flood, %.0f with no socket (%.0f %%)\n", under, alone,
                100 * under / alone);
    const auto [least, most] = std::minmax_element(steady.begin(), steady.end(),
                                                   [](const Sample &a, const Sample &b) { return a.kib < b.kib; });
    std::printf("resident memory from the third second to the end of the flood: %ld to %ld KiB (%ld KiB apart)\n",
                least->kib, most->kib, most->kib - least->kib);
    return 0;
}
