// The run overlay's database work against the local MariaDB, measured:
//  - a classification page tick (up to twelve queries);
//  - an "Alinhar" that writes and loads two photos of about 1 MB each and
//    repaints the panel.
// Run:  ZEV_DB_PORT=<port> overlay_database   (the test server of scripts/mariadb.sh)
#include "tests/support/headlessapp.h"
#include "bench/overlay_scenes.h"
#include "core/picture/picturefiles.h"
#include "core/shell/program.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

using namespace zev;
using namespace zev::picture;

namespace {

// One 60 Hz frame lasts 16.67 ms; print shows a median as a share of it, so a 4 ms median prints
// as 24%.
constexpr double kFrameMs = 1000.0 / 60.0;

// Works on a sorted copy and takes the element at index p·n, clamped to the last. With 300 rounds,
// p=0.5 gives index 150 and p=0.99 gives 297. With 30 rounds, 0.99·30 = 29.7 truncates to 29,
// which is the maximum.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Camera noise keeps the compressed picture near its raw size: about 1 MB here.
QByteArray noisyPhoto(QSize size, const char *format, int quality)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on every run, so the encoded sizes, and with them the
    // measured loads, repeat from run to run.
    QRandomGenerator random(42);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Each pixel gets 32 random bits with the alpha byte forced to 0xFF, so the image stays
        // opaque.
        for (int x = 0; x < size.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// The clock restarts before each step, so a round counts only its own step. Callers put
// processEvents inside the step so that work queued by the step is counted too.
template <typename F>
std::vector<double> timed(int rounds, F &&step)
{
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        step();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void print(const char *what, const std::vector<double> &ms)
{
    std::printf("%s: median %.2f ms (%.0f%% of a 60 Hz frame), p99 %.2f ms, %zu rounds\n", what, percentile(ms, 0.5),
                100 * percentile(ms, 0.5) / kFrameMs, percentile(ms, 0.99), ms.size());
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    if (!TestDatabase::available()) {
        std::fprintf(stderr, "usage: ZEV_DB_PORT=<port> %s\n", argv[0]);
        // Exit code 2 means no test server; exit code 1 below means seeding failed.
        return 2;
    }
    OverlayRig rig(true, classificationSeed());
    const QByteArray jpeg = noisyPhoto({1000, 1000}, "JPG", 90);
    const QByteArray png = noisyPhoto({600, 600}, "PNG", -1);
    // seedDrivers writes vehicles 1 and 2 with small portraits. The two insertBlob calls then
    // store the noise photos in the same FOTO_PILOTO column of those vehicles, so Alinhar handles
    // about 1 MB each.
    if (!rig.db->isValid() || !seedDrivers(*rig.db) || !rig.db->insertBlob("VEICULO", "CODIGO", 1, "FOTO_PILOTO", jpeg)
        || !rig.db->insertBlob("VEICULO", "CODIGO", 2, "FOTO_PILOTO", png)) {
        std::fprintf(stderr, "could not seed the database\n");
        return 1;
    }
    // The window is shown and its events drained before timing, so the first layout and paint stay
    // out of the figures.
    rig.window->show();
    QCoreApplication::processEvents();

    rig.window->carousel().tmrIntervaloTimer();
    print("page tick (3 categories of 12 vehicles)", timed(300, [&] {
              rig.window->carousel().tmrResultTimer();
              QCoreApplication::processEvents();
          }));

    // Records are key:value pairs joined by '@'. This feed puts vehicles 1 and 2 in lanes A and B,
    // and each "Alinhar:" round then works on them.
    rig.feed("cod_pilotoA:1@cod_pilotoB:2");
    std::printf("photos: %.2f MB JPEG and %.2f MB PNG\n", jpeg.size() / 1048576.0, png.size() / 1048576.0);
    print("Alinhar with both photos, repaint included", timed(30, [&] {
              rig.feed("Alinhar:");
              QCoreApplication::processEvents();
          }));
    const QString folder = rig.photoFolder();
    print("  of which reading both photo files back", timed(30, [&] {
              // These are the NOME_ARQ_FOTO names that seedDrivers gave vehicles 1 and 2. Timing
              // only the reads isolates that share of the Alinhar figure.
              loadPictureFile(folder + QStringLiteral("/bench_ana.jpg"));
              loadPictureFile(folder + QStringLiteral("/bench_jose.png"));
          }));
    return 0;
}
