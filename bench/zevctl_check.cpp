// zevctl on a full race day, measured:
//  - `zevctl check` of an event of 300 vehicles, each with a driver photo and a
//    car photo of about 1 MB (JPEG, PNG and BMP in turn, camera noise so that
//    they do not compress), in a private database on loopback;
//  - how long one status answer holds a run overlay's event loop, its
//    diagnostic views full.
// Run:  ZEV_DB_PORT=<port> zevctl_check [vehicles]   (the server of scripts/mariadb.sh)
#include "tools/zevctl/eventcheck.h"
#include "tests/support/headlessapp.h"
#include "tests/support/noisephoto.h"
#include "core/shell/statusserver.h"
#include "tests/test_overlay_rig.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace zev;
using namespace zev::overlay;
using namespace zev::shell;

namespace {

constexpr double kPhotoBytes = 1024 * 1024;
constexpr int kCategories = 6;
constexpr int kDistinctPhotos = 6; // per kind: enough that nothing is cached along the way

struct Kind
{
    const char *format;
    const char *extension;
};
constexpr Kind kKinds[] = {{"JPG", "jpg"}, {"PNG", "png"}, {"BMP", "bmp"}};

// A noise photo of this kind sized to about 1 MB.
QByteArray photoOfAMegabyte(const Kind &kind, quint32 seed)
{
    const double perPixel = double(noisePhoto(seed, kind.format, {256, 256}).size()) / (256.0 * 256.0);
    const int side = int(std::sqrt(kPhotoBytes / perPixel));
    return noisePhoto(seed, kind.format, {side, side});
}

bool seedEvent(TestDatabase &db, int vehicles, qint64 &photoBytes)
{
    QStringList seed = openEventSeed();
    for (int c = 1; c <= kCategories; ++c)
        seed << QStringLiteral("insert into categoria values (%1, 'Categoria %1', 1, 'N', 'N', 'N')").arg(c);
    for (const QString &statement : seed)
        if (!db.exec(statement))
            return false;

    QList<QList<QByteArray>> photos; // per kind
    for (const Kind &kind : kKinds) {
        QList<QByteArray> ofKind;
        for (int i = 0; i < kDistinctPhotos; ++i)
            ofKind.append(photoOfAMegabyte(kind, quint32(i * 7 + 1)));
        photos.append(ofKind);
    }
    for (int v = 1; v <= vehicles; ++v) {
        const Kind &driverKind = kKinds[v % 3], &carKind = kKinds[(v + 1) % 3];
        const QByteArray &driver = photos[v % 3][v % kDistinctPhotos];
        const QByteArray &car = photos[(v + 1) % 3][(v + 3) % kDistinctPhotos];
        photoBytes += driver.size() + car.size();
        const bool stored =
            db.exec(QStringLiteral("insert into VEICULO (CODIGO, PLACA, PILOTO, APELIDO, VEICULO, EQUIPE, EMAIL, NOME_ARQ_FOTO, "
                                   "NOME_ARQ_FOTO_carro) values (%1, '%1', 'PILOTO NUMERO %1', 'Apelido', 'Carro %1', "
                                   "'Equipe %1', '@piloto%1', 'piloto_%1.%2', 'carro_%1.%3')")
                        .arg(v)
                        .arg(QLatin1String(driverKind.extension), QLatin1String(carKind.extension)))
            && db.insertBlob("VEICULO", "CODIGO", v, "FOTO_PILOTO", driver)
            && db.insertBlob("VEICULO", "CODIGO", v, "FOTO_CARRO", car);
        for (int heat = 1; heat <= 3 && stored; ++heat)
            if (!db.exec(QStringLiteral("insert into RESULTADOS (COD_EVENTO, COD_CATEGORIA, COD_VEICULO, BATERIA, tfinal, status) "
                                        "values (1, %1, %2, '%3', %4, 'Valido')")
                             .arg(v % kCategories + 1).arg(v).arg(heat).arg(6.0 + (v * 37 + heat * 11) % 500 / 100.0)))
                return false;
        if (!stored)
            return false;
    }
    return true;
}

void checkFigure(int vehicles)
{
    TestDatabase db;
    qint64 photoBytes = 0;
    QElapsedTimer clock;
    clock.start();
    if (!db.isValid() || !seedEvent(db, vehicles, photoBytes)) {
        std::fprintf(stderr, "could not seed the database: %s\n", qPrintable(db.errorString()));
        return;
    }
    std::printf("seeded %d vehicles, %.0f MB of photos (%.2f MB each), in %.1f s\n", vehicles, photoBytes / 1048576.0,
                photoBytes / 1048576.0 / (2 * vehicles), clock.elapsed() / 1000.0);
    qputenv("ZEV_DB_NAME", db.name().toUtf8());

    clock.start();
    const ctl::Report report = ctl::checkEvent({.host = QStringLiteral("127.0.0.1"), .port = TestDatabase::port()});
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("zevctl check of %d vehicles: %.1f s (target: under 30 s); %d errors, %d warnings, %d notes\n", vehicles,
                seconds, report.count(ctl::Severity::Error), report.count(ctl::Severity::Warning),
                report.count(ctl::Severity::Note));
    QMap<QString, int> byCheck;
    for (const ctl::Finding &finding : report.findings())
        ++byCheck[QLatin1String(finding.kind->id)];
    for (auto it = byCheck.cbegin(); it != byCheck.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
}

// The longest stretch the event loop spends in one pass while a client is
// answered: the answer is built from a run overlay whose views are full.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void statusFigure()
{
    ThreadedConsole console; // answers no discovery
    console.start();
    QTemporaryDir photos;
    StartOptions options = kScreenInTest;
    options.statusServer = true;
    const auto program = startProgram(overlayProgram(QStringLiteral("tempos-tv"), temposTvVariant()),
                                      loopbackSettings(console, {}, photos.path(), {30, 600000}), options);
    MainWindow &window = program->window();
    for (int i = 0; i < 5000; ++i) {
        const QString line = QStringLiteral("%1: a diagnostic line as long as a feed block usually is, number %2").arg(i).arg(i);
        window.views.mLog->appendLine(line);
        window.views.Memo1->appendLine(line);
    }
    const StatusServer &server = *program->statusServer();
    if (server.socketPath().isEmpty()) {
        std::fprintf(stderr, "no status socket: %s\n", qPrintable(server.errorString()));
        return;
    }
    // Wall time includes being preempted on a busy machine; the thread's CPU time does not.
    std::vector<double> wall, cpu;
    for (int round = 0; round < 50; ++round) {
        QTest::qWait(StatusServer::kSnapshotReuseMs + 10); // every answer built afresh
        QLocalSocket client;
        client.connectToServer(server.socketPath());
        double worstWall = 0, worstCpu = 0;
        const QDeadlineTimer deadline(2000);
        while (client.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
            QElapsedTimer pass;
            pass.start();
            const double cpuStart = threadCpuMs();
            QCoreApplication::processEvents();
            worstCpu = std::max(worstCpu, threadCpuMs() - cpuStart);
            worstWall = std::max(worstWall, pass.nsecsElapsed() / 1e6);
        }
        wall.push_back(worstWall);
        cpu.push_back(worstCpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("status answer, run overlay with 5,000-line views, longest event-loop pass (bound: 1 ms), %zu answers:\n"
                "  wall median %.3f ms, max %.3f ms; thread CPU median %.3f ms, max %.3f ms\n",
                wall.size(), wall[wall.size() / 2], wall.back(), cpu[cpu.size() / 2], cpu.back());
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    if (!TestDatabase::available()) {
        std::fprintf(stderr, "usage: ZEV_DB_PORT=<port> %s [vehicles]\n", argv[0]);
        return 2;
    }
    QTemporaryDir runtime; // the status socket's folder, this run's own
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    statusFigure();
    checkFigure(argc > 1 ? QByteArray(argv[1]).toInt() : 300);
    return 0;
}
