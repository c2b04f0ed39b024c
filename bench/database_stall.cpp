// A console database that hangs (its server stopped with SIGSTOP: connections
// open, nothing answers), measured on a server of the benchmark's own:
//  - what the client library itself waits (MariaDB Connector/C through Qt's
//    QMYSQL driver) for a statement on a hung connection, for a connect to a
//    hung server, and with its automatic reconnect;
//  - tempos-tv on air: the longest time its window thread was held and the
//    most it was held in any 10 s while the pages are asked for every 100 ms,
//    and while pairings (codes, "Alinhar", times) come every 100 ms or so;
//    then how soon pages and photos come back after SIGCONT;
//  - what the database thread costs a query when the server answers.
// Targets: held at most 1 s at a time and 2 s in any 10 s; back within 10 s.
//
// Run (mariadbd installed; starts and ends its own server, headless):
//   QT_QPA_PLATFORM=offscreen database_stall [seconds the server hangs, default 20]
#include "tests/support/databaseserver.h"
#include "core/data/datamodule.h"
#include "tests/support/headlessapp.h"
#include "tests/support/holdmonitor.h"
#include "tests/support/programrig.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace zev;
using namespace zev::data;
using namespace zev::overlay;
using namespace zev::text;

namespace {

const QString kFiles = QStringLiteral("stallbench_");
const QString kCodesAndAlign = QStringLiteral(
    "send cod_pilotoA:117@\nwait 20\nsend cod_pilotoB:120@\nwait 20\nsend Alinhar:@\nwait 20\nsend RA:0.087@\nwait 20\n");

struct Timed
{
    double ms;
    QString error;
};

template <typename F>
Timed timed(F &&step)
{
    QElapsedTimer clock;
    clock.start();
    const QString error = step();
    return {double(clock.nsecsElapsed()) / 1e6, error.left(90)};
}

void print(const char *what, const Timed &t)
{
    std::printf("  %-58s %8.0f ms  %s\n", what, t.ms, qPrintable(t.error));
    std::fflush(stdout);
}

QSqlDatabase clientConnection(const QString &name, quint16 port, const QString &options)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port);
    db.setDatabaseName(QStringLiteral("zev"));
    db.setUserName(TestDatabase::user());
    db.setPassword(TestDatabase::password());
    db.setConnectOptions(options);
    return db;
}

QString opened(QSqlDatabase db)
{
    return db.open() ? QString() : db.lastError().text();
}

// The client library alone, on this thread, as the programs used it before
// they had a database thread: one case of connect options.
void measureClient(DatabaseServer &server, const char *title, const QString &options)
{
    std::printf("client library, %s (%s):\n", title, qPrintable(options));
    {
        QSqlDatabase db = clientConnection(QStringLiteral("client"), server.port(), options);
        if (!opened(db).isEmpty())
            return;
        std::optional<QSqlQuery> prepared(db);
        prepared->prepare(QStringLiteral("select * from VEICULO where CODIGO = ?"));
        server.pause();
        print("a prepared statement on the hung connection", timed([&] {
                  prepared->addBindValue(1);
                  return prepared->exec() ? QString() : prepared->lastError().text();
              }));
        print("  releasing it", timed([&] {
                  prepared.reset();
                  return QString();
              }));
        print("the next statement", timed([&] {
                  QSqlQuery next(db);
                  return next.exec(QStringLiteral("select 1")) ? QString() : next.lastError().text();
              }));
        print("a new connection to the hung server", timed([&] {
                  return opened(clientConnection(QStringLiteral("fresh"), server.port(), options));
              }));
        server.resume();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("client"));
    QSqlDatabase::removeDatabase(QStringLiteral("fresh"));
}

void printHolds(const char *what, const HoldMonitor &monitor, int handled, const char *unit)
{
    std::printf("  %s: longest hold %lld ms (target <= 1000), most held in 10 s %lld ms (target <= 2000), "
                "%d %s handled meanwhile\n",
                what, monitor.longestMs(), monitor.mostInAnyWindowMs(10000), handled, unit);
    std::fflush(stdout);
}

template <typename Back>
double secondsUntil(Back back, const std::function<void()> &ask = {})
{
    QElapsedTimer clock;
    clock.start();
    while (!back() && clock.elapsed() < 60000) {
        if (ask)
            ask();
        QTest::qWait(100);
    }
    return back() ? clock.elapsed() / 1000.0 : -1;
}

// The database thread's cost when the server answers: the same one-row query
// through a dataset and straight on this thread.
void measureHealthy(TestDatabase &db)
{
    Settings settings = Settings::fromEnvironment();
    TDM dm({}, settings);
    dm.Zconet.setHost(QStringLiteral("127.0.0.1"));
    dm.Zconet.open();
    Dataset &query = dm.qryDadosVeiculo;
    constexpr int kRounds = 2000;
    std::vector<double> threaded, direct;
    QElapsedTimer clock;
    for (int i = 0; i < kRounds; ++i) {
        query.close();
        query.setParam(QStringLiteral("cod_veiculo"), 101 + i % 20);
        clock.start();
        query.open();
        threaded.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    QSqlQuery plain(db.database());
    for (int i = 0; i < kRounds; ++i) {
        clock.start();
        plain.prepare(QStringLiteral("select * from VEICULO where codigo = :cod_veiculo"));
        plain.bindValue(QStringLiteral(":cod_veiculo"), 101 + i % 20);
        plain.exec();
        while (plain.next()) {
        }
        direct.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("server answering: one vehicle row, median of %d: %.0f µs through the database thread, %.0f µs "
                "straight on the window thread\n",
                kRounds, median(threaded), median(direct));
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    const int hangMs = (argc > 1 ? QByteArray(argv[1]).toInt() : 20) * 1000;
    DatabaseServer server;
    if (!server.start()) {
        std::fprintf(stderr, "database_stall: no server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    qputenv("ZEV_DB_PORT", QByteArray::number(server.port()));

    measureClient(server, "the programs' former settings",
                  QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=20;MYSQL_OPT_WRITE_TIMEOUT=20;"
                                 "MYSQL_OPT_RECONNECT=1"));
    measureClient(server, "short waits, automatic reconnect",
                  QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=2;MYSQL_OPT_READ_TIMEOUT=2;MYSQL_OPT_WRITE_TIMEOUT=2;"
                                 "MYSQL_OPT_RECONNECT=1"));
    measureClient(server, "the database thread's settings",
                  QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=2;MYSQL_OPT_READ_TIMEOUT=2;MYSQL_OPT_WRITE_TIMEOUT=2"));

    TestDatabase db;
    if (!db.isValid() || !loadSampleEvent(db, kFiles)) {
        std::fprintf(stderr, "database_stall: no sample event: %s\n", qPrintable(db.errorString()));
        return 1;
    }
    qputenv("ZEV_DB_NAME", db.name().toUtf8());
    measureHealthy(db);

    ThreadedConsole console;
    console.start();
    console.setAnswers({"127.0.0.1"});
    ConsolePlayer player(console);
    QTemporaryDir photos;
    ProgramRig program(temposTvProgram(), loopbackSettings(console, db.name(), photos.path()));
    auto &overlay = static_cast<OverlayWindow &>(*program.window);
    if (!QTest::qWaitFor([&] { return console.clientCount() == 1; }, 10000)) {
        std::fprintf(stderr, "database_stall: the program did not connect to the console\n");
        return 1;
    }
    std::printf("tempos-tv, the server hung for %d s:\n", hangMs / 1000);

    // The pages, asked for every 100 ms.
    program.tick([&] { overlay.carousel().tmrIntervaloTimer(); });
    if (!QTest::qWaitFor([&] { return !program.text("lblClassCat").isEmpty(); }, 10000)) {
        std::fprintf(stderr, "database_stall: no classification page\n");
        return 1;
    }
    int asked = 0;
    {
        HoldMonitor monitor;
        server.pause();
        QTimer asker;
        asker.setInterval(100);
        QObject::connect(&asker, &QTimer::timeout, [&] {
            ++asked;
            program.tick([&] { overlay.carousel().tmrResultTimer(); });
        });
        asker.start();
        QTest::qWait(hangMs);
        asker.stop();
        printHolds("pages asked every 100 ms", monitor, asked, "page ticks");
    }
    overlay.carousel().limpadadosClass();
    server.resume();
    std::printf("  pages back %.1f s after the server answered again (target <= 10 s), by the page timer alone\n",
                secondsUntil([&] { return !program.text("lblClassCat").isEmpty(); }));

    // Pairings: codes, "Alinhar" and a time, over and over.
    int plays = 0;
    {
        HoldMonitor monitor;
        server.pause();
        QElapsedTimer hung;
        hung.start();
        while (hung.elapsed() < hangMs && program.play(player, kCodesAndAlign))
            ++plays;
        printHolds("pairings", monitor, plays * 4, "records");
    }
    server.resume();
    const auto photosShown = [&] {
        return !program.picture("fotoPilotoA").isEmpty() && !program.picture("fotoPilotoB").isEmpty();
    };
    const double photosBack = secondsUntil(photosShown, [&] { program.play(player, kCodesAndAlign); });
    std::printf("  photos back %.1f s after the server answered again (target <= 10 s), with the next codes and "
                "\"Alinhar\"\n",
                photosBack);
    return 0;
}
