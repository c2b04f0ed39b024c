#pragma once
// One of the programs started in this process by its entry point's start-up
// (data module, main window, creation handler, further windows, window
// shown), with its settings pointed at the console double on loopback, a
// private database and photo folder, and its real timers running: discovery,
// the reconnect tick and the feed arrive as they do on air, only sooner.
//
// Suites that use it link zev_overlay, zev_faceoff, zev_consolesim and zev_sampleevent.
#include "tests/support/consoleplayer.h"
#include "faceoff/faceoffprogram.h"
#include "faceoff/faceoffwindow.h"
#include "core/text/failure.h"
#include "core/text/failurehub.h"
#include "overlay/overlayprogram.h"
#include "core/picture/picturefiles.h"
#include "tools/console-sim/sampleevent.h"
#include "tests/support/screenstart.h"
#include "tests/support/testdb.h"
#include "core/shell/widgets.h"

#include <QPointer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// tempos-tv as its entry point builds it.
inline zev::shell::ProgramProfile temposTvProgram()
{
    return zev::overlay::overlayProgram(QStringLiteral("tempos-tv"), zev::overlay::temposTvVariant());
}

class ProgramRig
{
public:
    ProgramRig(const zev::shell::ProgramProfile &profile, const zev::text::Settings &settings)
        : started(startProgram(profile, settings, {.singleInstance = false, .statusServer = false})),
          window(&started->window()),
          dm(&started->dm())
    {
    }
    ProgramRig(const ProgramRig &) = delete;
    ProgramRig &operator=(const ProgramRig &) = delete;

    template <typename T = QWidget>
    T *ctl(const char *name) const { return window->ctl<T>(name); }
    QString text(const char *label) const { return ctl<zev::shell::Label>(label)->text(); }
    bool shown(const char *name) const { return !ctl(name)->isHidden(); }
    QSize picture(const char *name) const { return ctl<zev::shell::Picture>(name)->picture().size(); }
    QStringList log() const { return window->views.mLog->lines(); }
    QStringList feedLog() const { return window->views.Memo1->lines(); }
    bool logHas(const QString &start) const
    {
        const QStringList lines = log();
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(start); });
    }
    QImage grab() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QString photoFolder() const { return started->settings().photoFolder; }

    // A timer tick as the event loop runs it: a failure ends it and goes to
    // the program's failure handler.
    template <typename Handler>
    void tick(Handler handler)
    {
        try {
            handler();
        } catch (const zev::text::Failure &failure) {
            zev::text::reportFailure(failure.message());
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

    std::unique_ptr<zev::shell::Program> started; // first: the two below point into it
    const QPointer<zev::shell::MainWindow> window;
    zev::data::TDM *const dm;

private:
    int m_plays = 0;
};

// The sample event in a private database, its picture files renamed with a
// prefix of the suite's own, so that its files are told apart in a listing.
inline bool loadSampleEvent(TestDatabase &db, const QString &filePrefix)
{
    try {
        zev::sim::loadSampleEvent(db.database());
    } catch (const zev::text::Failure &failure) {
        qWarning("sample event: %s", qPrintable(failure.message()));
        return false;
    }
    const QString prefixed = QStringLiteral("update %1 set %2 = concat('%3', %2) where %2 is not null");
    return db.exec(prefixed.arg("VEICULO", "NOME_ARQ_FOTO", filePrefix))
        && db.exec(prefixed.arg("VEICULO", "NOME_ARQ_FOTO_carro", filePrefix))
        && db.exec(prefixed.arg("evento", "ARQ_LOGO_EVENTO", filePrefix));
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
        return zev::picture::decodePicture(query.value(0).toByteArray(), QFileInfo(query.value(1).toString()).suffix());
    } catch (const zev::text::Failure &) {
        return {};
    }
}

// Everything a program meets on air: the sample event in a private database,
// the console on its own thread answering discovery with this machine, and
// the program itself, connected to the console's feed, with a photo folder of
// its own.
struct OnAir
{
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ThreadedConsole> console;
    std::unique_ptr<ConsolePlayer> player;
    std::unique_ptr<QTemporaryDir> photos;
    std::unique_ptr<ProgramRig> program;
    QString files; // prefix of the suite's picture files
    ProgramTiming timing;

    // Call these from a test function and return when it failed.
    void start(const zev::shell::ProgramProfile &profile, const QString &filePrefix, ProgramTiming timing = {})
    {
        prepare(filePrefix, timing);
        if (QTest::currentTestFailed())
            return;
        launch(profile);
        QTRY_COMPARE(console->clientCount(), 1);
        QTRY_VERIFY(console->received(0).endsWith("Conectado"));
    }
    // Database, console and photo folder, ready for a program.
    void prepare(const QString &filePrefix, ProgramTiming programTiming = {})
    {
        files = filePrefix;
        timing = programTiming;
        photos = std::make_unique<QTemporaryDir>();
        QVERIFY(photos->isValid());
        db = std::make_unique<TestDatabase>();
        QVERIFY2(db->isValid(), qPrintable(db->errorString()));
        QVERIFY(loadSampleEvent(*db, files));
        console = std::make_unique<ThreadedConsole>();
        QVERIFY(console->start());
        console->setAnswers({"127.0.0.1"});
        player = std::make_unique<ConsolePlayer>(*console);
    }
    // The program, with the settings of the environment as they are now.
    void launch(const zev::shell::ProgramProfile &profile)
    {
        program = std::make_unique<ProgramRig>(profile, loopbackSettings(*console, db->name(), photos->path(), timing));
    }
    void stop()
    {
        player.reset();
        program.reset();
        console.reset();
        db.reset();
        photos.reset();
    }

    bool play(const QString &script) { return program->play(*player, script); }
};
