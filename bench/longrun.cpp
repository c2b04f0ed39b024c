// A race day pressed into minutes: a million feed records of the sample race
// day, played by the console over loopback, and a thousand classification
// pages of the sample event, through one tempos-tv started as on air. Prints
// the resident memory (/proc/self/statm) at start, after 10 % of the records
// and at the end, each with the command that produced it: the bounded views
// fill early, so from 10 % on memory must stay flat.
//
// Run (the test database server of scripts/mariadb.sh, headless):
//   ZEV_DB_PORT=<port> QT_QPA_PLATFORM=offscreen longrun [records] [pages]
#include "tests/support/headlessapp.h"
#include "tests/support/programrig.h"
#include "tools/console-sim/script.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <cstdio>
#include <unistd.h>

using namespace zev;
using namespace zev::data;
using namespace zev::overlay;
using namespace zev::shell;
using namespace zev::text;

namespace {

const QString kFiles = QStringLiteral("longrun_");

// tempos-tv, counting the key-value records it has dispatched (the empty
// record after a block's last "@" depends on how the network cut the blocks).
class CountingOverlay : public OverlayWindow
{
public:
    using OverlayWindow::OverlayWindow;
    void dispatch(const QString &key, const QString &value) override
    {
        ++records;
        OverlayWindow::dispatch(key, value);
    }
    qint64 records = 0;
};

ProgramProfile countingTemposTv()
{
    ProgramProfile profile = temposTvProgram();
    profile.createMainWindow = [](TDM &dm, const Settings &settings) -> std::unique_ptr<MainWindow> {
        return std::make_unique<CountingOverlay>(temposTvVariant(), dm, settings);
    };
    return profile;
}

// The blocks of the sample race day, as the console writes them, pauses left out.
QList<QByteArray> raceDayBlocks()
{
    QFile file(TestDatabase::sourceDir() + QStringLiteral("/tools/console-sim/race-day.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> blocks;
    for (const sim::Step &step : sim::parseScript(QString::fromUtf8(file.readAll())).steps)
        if (step.kind == sim::Step::Kind::Send || step.kind == sim::Step::Kind::Split)
            blocks << step.bytes + step.rest;
    return blocks;
}

qint64 recordsIn(const QList<QByteArray> &blocks)
{
    qint64 count = 0;
    for (const QByteArray &block : blocks)
        for (const QByteArray &record : block.split('@'))
            count += record.contains(':');
    return count;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

QString commandLine(int argc, char **argv)
{
    QStringList words{QStringLiteral("ZEV_DB_PORT=%1").arg(TestDatabase::port()), QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    const qint64 wantedRecords = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const int wantedPages = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    const QString command = commandLine(argc, argv);
    if (!TestDatabase::available()) {
        std::fprintf(stderr, "longrun: needs the test database server: ZEV_DB_PORT=<port> (scripts/mariadb.sh start DIR)\n");
        return 2;
    }
    TestDatabase db;
    const QList<QByteArray> blocks = raceDayBlocks();
    if (!db.isValid() || !loadSampleEvent(db, kFiles) || blocks.isEmpty()) {
        std::fprintf(stderr, "longrun: no sample event or race day: %s\n", qPrintable(db.errorString()));
        return 1;
    }
    ThreadedConsole console;
    console.start();
    console.setAnswers({"127.0.0.1"});
    QTemporaryDir photos;
    ProgramRig program(countingTemposTv(), loopbackSettings(console, db.name(), photos.path()));
    auto &overlay = static_cast<CountingOverlay &>(*program.window);
    if (!QTest::qWaitFor([&] { return console.clientCount() == 1; }, 10000)) {
        std::fprintf(stderr, "longrun: the program did not connect to the console\n");
        return 1;
    }

    int pages = 0;
    const auto report = [&](const char *when) {
        std::printf("%-18s resident %7.1f MB  records %9lld  pages %5d  mLog %5d lines  Memo1 %5d lines\n"
                    "                   command: %s\n",
                    when, residentMb(), overlay.records, pages, int(program.log().size()), int(program.feedLog().size()),
                    qPrintable(command));
        std::fflush(stdout);
    };
    const qint64 perRound = recordsIn(blocks);
    const qint64 rounds = (wantedRecords + perRound - 1) / perRound;
    // A lull shows a few pages, as a minute without feed would, and then the feed comes back.
    constexpr int kPagesPerLull = 10;
    const qint64 recordsPerLull = qMax<qint64>(1, rounds * perRound * kPagesPerLull / qMax(1, wantedPages));
    QSet<QString> headings;
    const auto showPage = [&] {
        program.tick([&] { overlay.carousel().tmrResultTimer(); });
        headings << program.text("lblClassCat");
        ++pages;
    };

    QElapsedTimer clock;
    clock.start();
    const double atStart = residentMb();
    report("start");
    double atTenth = -1;
    for (qint64 round = 0; round < rounds; ++round) {
        const qint64 expected = overlay.records + perRound;
        for (const QByteArray &block : blocks)
            console.send(block);
        if (!QTest::qWaitFor([&] { return overlay.records >= expected; }, 60000)) {
            std::fprintf(stderr, "longrun: the program stopped taking records at %lld\n", overlay.records);
            return 1;
        }
        if (pages < wantedPages && overlay.records / recordsPerLull * kPagesPerLull > pages) {
            program.tick([&] { overlay.carousel().tmrIntervaloTimer(); });
            for (int page = 0; page < kPagesPerLull && pages < wantedPages; ++page)
                showPage();
        }
        if (atTenth < 0 && overlay.records * 10 >= rounds * perRound) {
            atTenth = residentMb();
            report("after 10 %");
        }
    }
    while (pages < wantedPages)
        showPage();
    const double atEnd = residentMb();
    report("end");
    std::printf("%d pages of %d categories, %lld records, in %.1f s (%.1f µs a record)\n", pages, int(headings.size()),
                overlay.records, clock.elapsed() / 1000.0, clock.nsecsElapsed() / 1000.0 / double(overlay.records));
    std::printf("resident growth: start to 10 %% %+.1f MB, 10 %% to end %+.1f MB\n", atTenth - atStart, atEnd - atTenth);
    return 0;
}
