#pragma once
// One of the programs started in this process the way its entry point starts
// it (data module, main window, creation handler, further windows, window
// shown), with its settings pointed at the console double on loopback and a
// private database, and its real timers running: discovery, the reconnect
// tick and the feed arrive as they do on air, only sooner.
//
// Suites that use it link zev_overlay, zev_faceoff, zev_consolesim and zev_sampleevent.
#include "consoleplayer.h"
#include "faceoffprogram.h"
#include "faceoffwindow.h"
#include "failure.h"
#include "failurehub.h"
#include "overlayprogram.h"
#include "picturefiles.h"
#include "program.h"
#include "sampleevent.h"
#include "testdb.h"
#include "threadedconsole.h"
#include "typeface.h"
#include "widgets.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>
#include <memory>

// tempos-tv as its entry point builds it.
inline zev::ProgramProfile temposTvProgram()
{
    return zev::overlayProgram(zev::temposTvVariant());
}

struct ProgramTiming
{
    int discoveryWaitMs = 50;
    int reconnectMs = 200;
};

// The settings a program reads at start, pointed at the console double and a database.
inline void pointProgramsAt(ThreadedConsole &console, const QString &database, ProgramTiming timing = {})
{
    qputenv("ZEV_DISCOVERY_ADDRESS", "127.0.0.1");
    qputenv("ZEV_DISCOVERY_PORT", QByteArray::number(console.discoveryPort()));
    qputenv("ZEV_FEED_PORT", QByteArray::number(console.feedPort()));
    qputenv("ZEV_DISCOVERY_WAIT_MS", QByteArray::number(timing.discoveryWaitMs));
    qputenv("ZEV_RECONNECT_MS", QByteArray::number(timing.reconnectMs));
    qputenv("ZEV_DB_NAME", database.toUtf8());
}

class ProgramRig
{
public:
    // Settings come from the environment, as in the program: see pointProgramsAt().
    explicit ProgramRig(const zev::ProgramProfile &profile)
    {
        zev::ensureTypeface();
        const zev::Settings settings = zev::Settings::fromEnvironment();
        dm = std::make_unique<zev::TDM>(profile.data, settings);
        window = profile.createMainWindow(*dm, settings);
        try {
            window->FormCreate();
        } catch (const zev::Failure &failure) {
            zev::reportFailure(failure.message());
        }
        if (profile.afterMainWindow)
            profile.afterMainWindow(*window);
        window->show();
    }
    ~ProgramRig()
    {
        window.reset();
        zev::installFailureHandler({});
    }
    ProgramRig(const ProgramRig &) = delete;
    ProgramRig &operator=(const ProgramRig &) = delete;

    template <typename T = QWidget>
    T *ctl(const char *name) const { return window->ctl<T>(name); }
    QString text(const char *label) const { return ctl<zev::Label>(label)->text(); }
    bool shown(const char *name) const { return !ctl(name)->isHidden(); }
    QSize picture(const char *name) const { return ctl<zev::Picture>(name)->picture().size(); }
    QStringList log() const { return window->views.mLog->lines(); }
    QStringList feedLog() const { return window->views.Memo1->lines(); }
    bool logHas(const QString &start) const
    {
        const QStringList lines = log();
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(start); });
    }
    QImage grab() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A timer tick as the event loop runs it: a failure ends it and goes to
    // the program's failure handler.
    template <typename Handler>
    void tick(Handler handler)
    {
        try {
            handler();
        } catch (const zev::Failure &failure) {
            zev::reportFailure(failure.message());
        }
    }

    // Plays the script and waits until the program has handled all of it: a
    // last record that no screen knows comes back in the raw feed log.
    bool play(ConsolePlayer &player, const QString &script)
    {
        const QString marker = QStringLiteral("zz_played:%1@").arg(++m_plays);
        if (!player.play(script + QStringLiteral("\nsend ") + marker))
            return false;
        return QTest::qWaitFor([&] { return feedLog().constLast().endsWith(marker); }, 10000);
    }

    std::unique_ptr<zev::TDM> dm;
    std::unique_ptr<zev::MainWindow> window;

private:
    int m_plays = 0;
};

// The sample event in a private database, its picture files renamed with a
// prefix of the suite's own: suites run side by side and share the photo
// folder beside the test programs.
inline bool loadSampleEvent(TestDatabase &db, const QString &filePrefix)
{
    try {
        zev::sim::loadSampleEvent(db.database());
    } catch (const zev::Failure &failure) {
        qWarning("sample event: %s", qPrintable(failure.message()));
        return false;
    }
    const QString prefixed = QStringLiteral("update %1 set %2 = concat('%3', %2) where %2 is not null");
    return db.exec(prefixed.arg("VEICULO", "NOME_ARQ_FOTO", filePrefix))
        && db.exec(prefixed.arg("VEICULO", "NOME_ARQ_FOTO_carro", filePrefix))
        && db.exec(prefixed.arg("evento", "ARQ_LOGO_EVENTO", filePrefix));
}

inline void removePictureFiles(const QString &filePrefix)
{
    QDir folder(zev::photoFolder());
    for (const QString &name : folder.entryList({filePrefix + QLatin1Char('*')}, QDir::Files))
        folder.remove(name);
}

// A picture as the program decodes it from its database row.
inline QImage pictureInDatabase(TestDatabase &db, const QString &table, int code, const QString &blobColumn,
                                const QString &nameColumn)
{
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("select %1, %2 from %3 where codigo = ?").arg(blobColumn, nameColumn, table));
    query.addBindValue(code);
    if (!query.exec() || !query.next())
        return {};
    try {
        return zev::decodePicture(query.value(0).toByteArray(), QFileInfo(query.value(1).toString()).suffix());
    } catch (const zev::Failure &) {
        return {};
    }
}

// Everything a program meets on air: the sample event in a private database,
// the console on its own thread answering discovery with this machine, and
// the program itself, connected to the console's feed.
struct OnAir
{
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ThreadedConsole> console;
    std::unique_ptr<ConsolePlayer> player;
    std::unique_ptr<ProgramRig> program;
    QString files; // prefix of the suite's picture files

    // Call these from a test function and return when it failed.
    void start(const zev::ProgramProfile &profile, const QString &filePrefix, ProgramTiming timing = {})
    {
        prepare(filePrefix, timing);
        if (QTest::currentTestFailed())
            return;
        launch(profile);
        QTRY_COMPARE(console->clientCount(), 1);
        QTRY_VERIFY(console->received(0).endsWith("Conectado"));
    }
    // Database and console, ready for a program.
    void prepare(const QString &filePrefix, ProgramTiming timing = {})
    {
        files = filePrefix;
        db = std::make_unique<TestDatabase>();
        QVERIFY2(db->isValid(), qPrintable(db->errorString()));
        QVERIFY(loadSampleEvent(*db, files));
        console = std::make_unique<ThreadedConsole>();
        QVERIFY(console->start());
        console->setAnswers({"127.0.0.1"});
        player = std::make_unique<ConsolePlayer>(*console);
        pointProgramsAt(*console, db->name(), timing);
    }
    void launch(const zev::ProgramProfile &profile) { program = std::make_unique<ProgramRig>(profile); }
    void stop()
    {
        player.reset();
        program.reset();
        console.reset();
        db.reset();
        removePictureFiles(files);
    }

    bool play(const QString &script) { return program->play(*player, script); }
};
