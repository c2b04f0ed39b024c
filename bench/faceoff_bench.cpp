// Figures of the face-off screen:
//  - the fill without the reveal: both vehicle queries re-opened, five
//    pictures of about 1 MB each written to the photo folder and read back;
//  - the reveal: frames painted per step and the frame rate they make.
// Needs the test database server (ZEV_DB_PORT, scripts/mariadb.sh):
//   QT_QPA_PLATFORM=offscreen ZEV_DB_PORT=<port> faceoff_bench [rounds]
#include "faceoff/faceoffprogram.h"
#include "faceoff/faceoffwindow.h"
#include "tests/support/headlessapp.h"
#include "tests/support/onscreen.h"
#include "tests/support/screenstart.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace zev;
using namespace zev::faceoff;
using namespace zev::shell;
using namespace zev::text;

namespace {

// Photo-like content (gradients and grain) so that the encoders cannot
// squeeze it: about 1 MB in each format at these sizes.
QImage grainy(QSize size, quint32 seed)
{
    // Red follows x, green follows y and blue is fixed by the seed, each plus one shared grain
    // value from 0 to 47. For example, at x = 680 of a width of 1360 the red base is 680 * 255 /
    // 1360 = 127, and a grain of 30 makes it 157.
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator grain(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(grain.bounded(48));
            // The % 256 wraps channels that would pass 255: a base of up to 254 plus a grain of up
            // to 47 can reach 301.
            line[x] = qRgb((x * 255 / size.width() + noise) % 256, (y * 255 / size.height() + noise) % 256, (seed * 40 + noise) % 256);
        }
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    // Every picture is encoded with the same value 92, whatever its format.
    return onscreen::encoded(image, format, 92);
}

// One blob to store: in the row of `table` whose CODIGO is `code`, `bytes` go into the column
// `blob` and `fileName` into `nameColumn`.
struct StoredPicture
{
    const char *table;
    int code;
    const char *blob;
    const char *nameColumn;
    const char *fileName;
    QByteArray bytes;
};

// Takes a copy so that sorting leaves the caller's order alone. For an even count it picks the
// upper middle value: with four values it returns index 2.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The fixed rows go in first, because each picture below updates one of them: vehicles 1 and 2,
// and event 10. Returns false at the first failing statement, so main can print db.errorString().
bool load(TestDatabase &db, const std::vector<StoredPicture> &pictures)
{
    for (const char *sql :
         {"insert into campeonato (codigo, campeonato) values (1, 'Copa')",
          "insert into evento (codigo, cod_campeonato, evento, data) values (10, 1, 'Arrancada', '2024-05-01')",
          "insert into ORGANIZADOR (COD_EVENTO_ABERTO) values (10)",
          "insert into VEICULO (CODIGO, PILOTO, APELIDO, VEICULO, EQUIPE, EMAIL) values "
          "(1, 'Ana Maria Souza', 'Aninha', 'Opala SS 76', 'Equipe Trovão', 'Nº 1'), "
          "(2, 'Bruno Lima', 'BL', 'Maverick V8', 'Turbo Racing', 'Nº 2')"})
        if (!db.exec(QString::fromUtf8(sql)))
            return false;
    for (const StoredPicture &p : pictures)
        if (!db.exec(QStringLiteral("update %1 set %2 = '%3' where codigo = %4").arg(p.table, p.nameColumn, p.fileName).arg(p.code))
            || !db.insertBlob(p.table, QStringLiteral("CODIGO"), p.code, p.blob, p.bytes))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    // A non-numeric argument gives atoi 0, which is raised to 1. Without an argument, 21 rounds
    // are run.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    if (!TestDatabase::available()) {
        fprintf(stderr, "faceoff_bench: no test database server (ZEV_DB_PORT unset)\n");
        return 2;
    }

    // Vehicles 1 and 2 each get a driver and a car picture, and event 10 gets the logo, matching
    // the rows that load() inserts.
    const std::vector<StoredPicture> pictures = {
        {"VEICULO", 1, "FOTO_PILOTO", "NOME_ARQ_FOTO", "bench-photo-a.jpg", encoded(grainy({1360, 1220}, 1), "JPEG")},
        {"VEICULO", 2, "FOTO_PILOTO", "NOME_ARQ_FOTO", "bench-photo-b.png", encoded(grainy({620, 530}, 2), "PNG")},
        {"VEICULO", 1, "FOTO_CARRO", "NOME_ARQ_FOTO_carro", "bench-car-a.bmp", encoded(grainy({600, 560}, 3), "BMP")},
        {"VEICULO", 2, "FOTO_CARRO", "NOME_ARQ_FOTO_carro", "bench-car-b.jpg", encoded(grainy({1360, 1220}, 4), "JPEG")},
        {"evento", 10, "IMG_LOGO_EVENTO", "ARQ_LOGO_EVENTO", "bench-logo.bmp", encoded(grainy({600, 560}, 5), "BMP")},
    };
    TestDatabase db;
    if (!db.isValid() || !load(db, pictures)) {
        fprintf(stderr, "faceoff_bench: %s\n", qPrintable(db.errorString()));
        return 1;
    }
    for (const StoredPicture &p : pictures)
        printf("picture %-18s %7.2f MB\n", p.fileName, p.bytes.size() / 1e6);

    // No console: the screen is pointed at the database by hand.
    QTemporaryDir photos;
    Settings settings = Settings::fromEnvironment();
    settings.dbName = db.name();
    settings.photoFolder = photos.path();
    const auto program = startWithoutConsole(telaListaProgram(), settings);
    auto &window = static_cast<FaceoffWindow &>(program->window());
    // The cards must name vehicles 1 and 2 before fillCards, which reads those rows.
    window.cards().setCode(Card::A, 1);
    window.cards().setCode(Card::B, 2);

    std::vector<double> fills;
    // The window is not yet shown here, so only the fill is timed and no reveal frames are
    // painted. Times go from nanoseconds to milliseconds.
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        window.fillCards();
        fills.push_back(clock.nsecsElapsed() / 1e6);
    }
    printf("fill without the reveal, %d rounds: median %.1f ms, best %.1f ms, worst %.1f ms\n", rounds, median(fills),
           *std::min_element(fills.begin(), fills.end()), *std::max_element(fills.begin(), fills.end()));

    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The QMap sorts panels by name, so `order` keeps the order in which the panels first
    // finished, for printing.
    QMap<QString, std::vector<double>> fps;
    QStringList order;
    QObject::connect(&window.reveal(), &RollReveal::finished, [&](QWidget *panel, int frames, qint64 elapsedMs) {
        if (!order.contains(panel->objectName()))
            order.append(panel->objectName());
        // The rate is frames per elapsed second: 45 frames in 900 ms give 45 * 1000 / 900 = 50
        // frames per second.
        fps[panel->objectName()].push_back(frames * 1000.0 / elapsedMs);
        printf("  %-14s %3d frames in %3lld ms\n", qPrintable(panel->objectName()), frames, elapsedMs);
    });
    const int reveals = 5;
    for (int i = 0; i < reveals; ++i) {
        printf("reveal %d (platform %s)\n", i + 1, qPrintable(QGuiApplication::platformName()));
        window.btnAtualizaClick();
        // Queued events are run after each click, before the next reveal is started.
        QCoreApplication::processEvents();
    }
    printf("reveal frame rate, median of %d reveals:\n", reveals);
    // Each line is the median over the reveals in which that panel finished.
    for (const QString &panel : std::as_const(order))
        printf("  %-14s %5.1f frames per second\n", qPrintable(panel), median(fps[panel]));
    return 0;
}
