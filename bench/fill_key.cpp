// The fill-and-key output against the key-colour window, for tempos-tv and
// tela-lista, each screen started in both outputs and driven in turns:
//  - one full render over alpha against one full grab of the key-colour window;
//  - feed to pixel: from the block handed to the record loop (or the page
//    tick called) until the pixels are on the output windows: the key-colour
//    window painted and flushed, or the frame presented and both the fill and
//    the key window painted and flushed; then the window system caught up;
//  - the face-off reveal's frame rate: frames that reached every output window.
// Needs the test server:
//   QT_QPA_PLATFORM=offscreen ZEV_DB_PORT=<port> fill_key [rounds-scale [tempos-tv|tela-lista]]
// Under X (DISPLAY set, QT_QPA_PLATFORM=xcb) the windows are placed side by
// side on a screen of at least 5400 x 1600.
#include "tests/support/headlessapp.h"
#include "bench/fill_key_scenes.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace zev;
using namespace zev::shell;
using namespace zev::text;

namespace {

constexpr Output kModes[] = {Output::KeyColour, Output::FillKey};
constexpr double kFeedToPixelTarget = 1.5; // fill-key against key-colour
constexpr double kRevealTarget = 50;       // frames per second in every output window

const char *modeName(Output mode)
{
    return mode == Output::KeyColour ? "key-colour" : "fill-key";
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Which of the watched windows have had a paint event since the last reset.
// For the key-colour output the watched window is the screen (its children's
// paints count); for the fill-and-key output the two output windows.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QList<QWidget *> windows) : m_windows(std::move(windows)), m_painted(m_windows.size(), false)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    void reset() { std::fill(m_painted.begin(), m_painted.end(), false); }
    bool allPainted() const { return std::all_of(m_painted.begin(), m_painted.end(), [](bool p) { return p; }); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const qsizetype at = m_windows.indexOf(static_cast<QWidget *>(watched)->window());
            if (at >= 0)
                m_painted[size_t(at)] = true;
        }
        return false;
    }

private:
    QList<QWidget *> m_windows;
    std::vector<bool> m_painted;
};

// What an earlier change left is painted before the next one is timed.
void drain()
{
    QCoreApplication::processEvents();
    QGuiApplication::sync();
}

// Events run until every watched window has painted (and, as painting and
// flushing happen in one step, flushed), then the window system catches up.
// False if that did not happen within the bound.
bool settle(PaintWatch &watch)
{
    const QDeadlineTimer deadline(2000);
    QCoreApplication::processEvents();
    while (!watch.allPainted() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QGuiApplication::sync();
    return watch.allPainted();
}

// One screen in one output, shown, with the windows that carry its pixels.
struct Screen
{
    Output mode;
    Program *program = nullptr;
    std::unique_ptr<PaintWatch> watch;

    QWidget &window() const { return program->window(); }
    QList<QWidget *> outputs() const
    {
        if (FillKeyOutput *output = program->output())
            return {&output->fillWindow(), &output->keyWindow()};
        return {&program->window()};
    }
    void watchOutputs() { watch = std::make_unique<PaintWatch>(outputs()); }

    // Time from `change` until its pixels are on every output window, in ms;
    // negative when they did not get there.
    double toPixel(const std::function<void()> &change)
    {
        drain();
        watch->reset();
        QElapsedTimer clock;
        clock.start();
        change();
        const bool painted = settle(*watch);
        return painted ? msSince(clock) : -1;
    }

    // One full picture of what the mixer gets: the alpha render, or the grab.
    double fullPicture() const
    {
        QElapsedTimer clock;
        clock.start();
        if (mode == Output::FillKey) {
            const QImage frame = renderAlpha(program->window());
            Q_UNUSED(frame);
        } else {
            const QPixmap shot = program->window().grab();
            Q_UNUSED(shot);
        }
        return msSince(clock);
    }
};

// The figures of one measure in both outputs, rounds taken in turns so that
// a change of load on the machine falls on both.
struct Figures
{
    std::vector<double> samples[2];
    int lost[2] = {0, 0};

    void add(Output mode, double ms)
    {
        if (ms < 0)
            ++lost[int(mode)];
        else
            samples[int(mode)].push_back(ms);
    }
    // With a target, says whether fill-key stays within it.
    void print(const char *what, double target = 0) const
    {
        const double kc = median(samples[0]), fk = median(samples[1]), ratio = kc > 0 ? fk / kc : 0.0;
        std::printf("  %-46s key-colour %8.3f ms (p90 %8.3f)   fill-key %8.3f ms (p90 %8.3f)   fill-key/key-colour %5.2fx",
                    what, kc, percentile(samples[0], 0.9), fk, percentile(samples[1], 0.9), ratio);
        if (target > 0)
            std::printf(" %s %.1fx", ratio <= target ? "within" : "OVER", target);
        if (lost[0] + lost[1] > 0)
            std::printf("   (not painted: %d, %d)", lost[0], lost[1]);
        std::printf("   [%zu rounds]\n", samples[0].size());
    }
};

double repaintOutputs(const Screen &screen)
{
    QElapsedTimer clock;
    clock.start();
    for (QWidget *window : screen.outputs())
        window->repaint();
    QGuiApplication::sync();
    return msSince(clock);
}

// One grab of the key-colour window against one alpha render; then, in
// fill-key, the whole screen presented (update() until both windows show
// it), with the share of the alpha render and of the two windows' repaint,
// the rest being the split into fill and key and the screen's own paint pass.
// (A key-colour window has no like figure: there update() paints only what
// its opaque children leave uncovered.)
void measurePictures(Screen (&screens)[2], int rounds)
{
    Figures picture;
    std::vector<double> present, windows;
    for (int round = 0; round < rounds; ++round)
        for (Screen &screen : screens) {
            picture.add(screen.mode, screen.fullPicture());
            if (screen.mode == Output::FillKey) {
                if (const double ms = screen.toPixel([&] { screen.window().update(); }); ms >= 0)
                    present.push_back(ms);
                windows.push_back(repaintOutputs(screen));
            }
        }
    picture.print("full picture (grab / renderAlpha)");
    const double whole = median(present), render = median(picture.samples[1]), repaints = median(windows);
    std::printf("  fill-key, whole screen presented: %.3f ms, of which alpha render %.3f ms, fill and key windows "
                "repainted %.3f ms, the rest (split into fill and key, the screen's own paint pass) %.3f ms\n",
                whole, render, repaints, whole - render - repaints);
}

// Environment read by the rigs' settings: where the windows go under X.
void placeWindows(QPoint keyColour, QPoint fill, QPoint key)
{
    qputenv("ZEV_WINDOW_POSITION", QStringLiteral("%1,%2").arg(keyColour.x()).arg(keyColour.y()).toLatin1());
    qputenv("ZEV_FILL_POSITION", QStringLiteral("%1,%2").arg(fill.x()).arg(fill.y()).toLatin1());
    qputenv("ZEV_KEY_POSITION", QStringLiteral("%1,%2").arg(key.x()).arg(key.y()).toLatin1());
}

void showKeyColour(QWidget &window, QPoint at)
{
    window.move(at);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "fill_key: %s never exposed\n", qPrintable(window.windowTitle()));
}

// ---- tempos-tv ---------------------------------------------------------------

bool temposTv(int scale)
{
    std::unique_ptr<OverlayRig> rigs[2];
    Screen screens[2];
    for (const Output mode : kModes) {
        placeWindows({0, 0}, {1320, 0}, {2640, 0});
        auto &rig = rigs[int(mode)];
        rig = fillkeyscenes::finishedRun(mode);
        if (!rig)
            return false;
        if (mode == Output::KeyColour)
            showKeyColour(*rig->window, {0, 0});
        screens[int(mode)] = {mode, rig->program.get(), nullptr};
        screens[int(mode)].watchOutputs();
        settle(*screens[int(mode)].watch);
    }
    std::printf("tempos-tv (%dx%d), finished run:\n", screens[0].window().width(), screens[0].window().height());
    measurePictures(screens, 31 * scale);

    Figures label;
    for (int round = 0; round < 301 * scale; ++round)
        for (Screen &screen : screens) {
            OverlayRig &rig = *rigs[int(screen.mode)];
            const QString block = QStringLiteral("FA:7.%1").arg(100 + round % 900);
            label.add(screen.mode, screen.toPixel([&] { rig.feed(block); }));
        }
    label.print("feed to pixel, label: \"FA:7.xxx\"", kFeedToPixelTarget);

    Figures page, lineUp;
    for (int round = 0; round < 21 * scale; ++round)
        for (Screen &screen : screens) {
            OverlayRig &rig = *rigs[int(screen.mode)];
            page.add(screen.mode, screen.toPixel([&] {
                rig.window->carousel().tmrIntervaloTimer();
                rig.window->carousel().tmrResultTimer();
            }));
            rig.window->carousel().stopPages();
            lineUp.add(screen.mode, screen.toPixel([&] { rig.feed(fillkeyscenes::kLineUp); }));
        }
    page.print("feed to pixel, classification page shown", kFeedToPixelTarget);
    lineUp.print("feed to pixel, \"Alinhar\" (run display, photos)", kFeedToPixelTarget);
    return true;
}

// ---- tela-lista --------------------------------------------------------------

// Frames of a reveal that reached every output window, per step.
class RevealFrames : public QObject
{
public:
    RevealFrames(faceoff::RollReveal &reveal, Screen &screen) : m_screen(screen)
    {
        connect(&reveal, &faceoff::RollReveal::framePainted, this, [this] {
            m_shown += m_screen.watch->allPainted();
            m_screen.watch->reset();
        });
        connect(&reveal, &faceoff::RollReveal::finished, this, [this](QWidget *panel, int painted, qint64 elapsedMs) {
            Step &step = m_steps[panel->objectName()];
            if (!m_order.contains(panel->objectName()))
                m_order.append(panel->objectName());
            step.painted.push_back(painted * 1000.0 / double(elapsedMs));
            step.shown.push_back(m_shown * 1000.0 / double(elapsedMs));
            step.frames.push_back(m_shown);
            step.ms.push_back(double(elapsedMs));
            m_shown = 0;
        });
    }

    void print() const
    {
        std::printf("  reveal, %s (median per step; frames that reached %s):\n", modeName(m_screen.mode),
                    m_screen.mode == Output::FillKey ? "both the fill and the key window" : "the window");
        double slowest = 1e9;
        for (const QString &panel : m_order) {
            const Step &step = m_steps[panel];
            slowest = std::min(slowest, median(step.shown));
            std::printf("    %-14s %3.0f frames in %4.0f ms: %5.1f frames per second (painted %5.1f fps, slowest reveal %5.1f fps)\n",
                        qPrintable(panel), median(step.frames), median(step.ms), median(step.shown), median(step.painted),
                        *std::min_element(step.shown.begin(), step.shown.end()));
        }
        std::printf("    slowest step %.1f frames per second: %s the target of %.0f\n", slowest,
                    slowest >= kRevealTarget ? "meets" : "MISSES", kRevealTarget);
    }

private:
    struct Step
    {
        std::vector<double> painted, shown, frames, ms;
    };
    Screen &m_screen;
    int m_shown = 0;
    QMap<QString, Step> m_steps;
    QStringList m_order;
};

// The sample event's photos, as the screenshots show them.
bool telaLista(int scale)
{
    TestDatabase db;
    if (!db.isValid()) {
        std::fprintf(stderr, "fill_key: %s\n", qPrintable(db.errorString()));
        return false;
    }
    sim::loadSampleEvent(db.database());
    QTemporaryDir photos[2];
    std::unique_ptr<Program> programs[2];
    Screen screens[2];
    for (const Output mode : kModes) {
        placeWindows({0, 620}, {1784, 620}, {3568, 620});
        programs[int(mode)] = fillkeyscenes::telaLista(db, photos[int(mode)].path(), mode);
        screens[int(mode)] = {mode, programs[int(mode)].get(), nullptr};
        screens[int(mode)].watchOutputs();
        settle(*screens[int(mode)].watch);
    }
    const auto window = [&](Output mode) -> faceoff::FaceoffWindow & {
        return fillkeyscenes::faceoffWindow(*programs[int(mode)]);
    };
    std::printf("tela-lista (%dx%d), sample event:\n", screens[0].window().width(), screens[0].window().height());

    // Until the first frame of the reveal is out: the cards filled (queries,
    // photos), one frame period, and the logo's first slice shown; until the
    // reveal's last frame is out: its four steps take 0.9 s.
    Figures alinharFirst, alinharAll, hide;
    RevealFrames frames[2] = {{window(Output::KeyColour).reveal(), screens[0]}, {window(Output::FillKey).reveal(), screens[1]}};
    for (int round = 0; round < 11 * scale; ++round)
        for (Screen &screen : screens) {
            faceoff::FaceoffWindow &w = window(screen.mode);
            QElapsedTimer clock;
            double first = -1;
            const auto once = QObject::connect(&w.reveal(), &faceoff::RollReveal::framePainted, &w, [&] {
                if (first < 0)
                    first = msSince(clock);
            });
            const double all = screen.toPixel([&] {
                clock.start();
                w.link.handleBlock(fillkeyscenes::kCards);
            });
            QObject::disconnect(once);
            alinharFirst.add(screen.mode, all < 0 ? -1 : first);
            alinharAll.add(screen.mode, all);
            hide.add(screen.mode, screen.toPixel([&] { w.hideTimer().tmrEscondeTimer(); }));
        }
    alinharFirst.print("feed to pixel, \"Alinhar\": first reveal frame", kFeedToPixelTarget);
    alinharAll.print("feed to pixel, \"Alinhar\": cards all in (reveal)", kFeedToPixelTarget);
    hide.print("cards taken away (the hide timer's tick)", kFeedToPixelTarget);

    // The cards in place, for the full picture.
    for (Screen &screen : screens) {
        window(screen.mode).link.handleBlock(QStringLiteral("Alinhar:@"));
        settle(*screen.watch);
    }
    measurePictures(screens, 31 * scale);
    for (const RevealFrames &f : frames)
        f.print();
    return true;
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!TestDatabase::available()) {
        std::fprintf(stderr, "usage: ZEV_DB_PORT=<port> %s [rounds-scale [tempos-tv|tela-lista]]\n", argv[0]);
        return 2;
    }
    const int scale = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    std::printf("platform %s, load average %.2f at start\n", qPrintable(QGuiApplication::platformName()), loadAverage());
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool ok = (only == QLatin1String("tela-lista") || temposTv(scale))
                 && (only == QLatin1String("tempos-tv") || telaLista(scale));
    std::printf("load average %.2f at the end\n", loadAverage());
    return ok ? 0 : 1;
}
