#pragma once
// A run overlay program started as on air, minus the desktop's part (guard,
// status socket, showing): discovery on loopback answered by the console
// double, a photo folder and, when the test server is up, a private database
// of its own.
#include "core/text/failure.h"
#include "core/text/failurehub.h"
#include "overlay/overlayprogram.h"
#include "tests/support/screenstart.h"
#include "tests/support/testdb.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The three programs by name, for tables of cases.
inline const QList<std::pair<QString, const zev::overlay::OverlayVariant *>> &overlayPrograms()
{
    static const QList<std::pair<QString, const zev::overlay::OverlayVariant *>> programs{
        {"tempos-tv", &zev::overlay::temposTvVariant()},
        {"tempos-tv-v3", &zev::overlay::temposTvV3Variant()},
        {"class-tv", &zev::overlay::classTvVariant()},
    };
    return programs;
}

inline const zev::overlay::OverlayVariant &overlayProgram(const QString &name)
{
    for (const auto &[programName, variant] : overlayPrograms())
        if (programName == name)
            return *variant;
    qFatal("no run overlay program %s", qPrintable(name));
}

// A variant's program, as its entry point starts it.
inline zev::shell::ProgramProfile overlayProfile(const zev::overlay::OverlayVariant &variant)
{
    for (const auto &[name, candidate] : overlayPrograms())
        if (candidate == &variant)
            return zev::overlay::overlayProgram(name, variant);
    qFatal("not a run overlay program: %s", qPrintable(variant.window.title));
}

class OverlayRig
{
public:
    // With a database, `seed` runs before the window discovers the console, so
    // that discovery opens the organiser, event and category queries on it.
    explicit OverlayRig(bool withDatabase, const QStringList &seed = {}, bool runCreationHandler = true)
        : OverlayRig(zev::overlay::temposTvVariant(), withDatabase, seed, runCreationHandler)
    {
    }
    // With the fill-and-key output the screen is shown (off screen) and its
    // two output windows with it.
    OverlayRig(const zev::overlay::OverlayVariant &variant, bool withDatabase, const QStringList &seed = {},
               bool runCreationHandler = true, zev::text::Output output = zev::text::Output::KeyColour)
    {
        if (withDatabase) {
            db = std::make_unique<TestDatabase>();
            for (const QString &statement : seed)
                if (!db->exec(statement))
                    qWarning("seed failed: %s", qPrintable(db->errorString()));
        }
        console = std::make_unique<ThreadedConsole>();
        console->start();
        console->setAnswers(withDatabase ? QList<QByteArray>{"127.0.0.1"} : QList<QByteArray>{});
        // The tests drive the link themselves.
        zev::text::Settings settings = loopbackSettings(*console, db ? db->name() : QString(), photos.path(),
                                                        {.discoveryWaitMs = 30, .reconnectMs = 600000});
        settings.output = output;
        // Without a server the connection cannot open at creation: it waits for a discovery.
        zev::shell::ProgramProfile profile = overlayProfile(variant);
        profile.data.openAtCreation &= withDatabase;
        zev::shell::StartOptions options = kScreenInTest;
        options.creationHandler = runCreationHandler;
        options.show = output == zev::text::Output::FillKey;
        program = startProgram(profile, settings, options);
        window = &static_cast<zev::overlay::OverlayWindow &>(program->window());
        dm = &program->dm();
    }

    // One block through the real record loop; a failure ends the block and
    // lands in mLog, as the application's event dispatch does on air.
    void feed(const QString &block)
    {
        try {
            window->link.handleBlock(block);
        } catch (const zev::text::Failure &failure) {
            zev::text::reportFailure(failure.message());
        }
    }

    QString lastLog() const { return window->views.mLog->lines().constLast(); }
    QString photoFolder() const { return photos.path(); }

    template <typename T = QWidget>
    T *ctl(const char *name) const { return window->ctl<T>(name); }
    QString text(const char *label) const { return ctl<zev::shell::Label>(label)->text(); }
    bool shown(const char *name) const { return !ctl(name)->isHidden(); }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ThreadedConsole> console;
    QTemporaryDir photos;
    std::unique_ptr<zev::shell::Program> program;
    QPointer<zev::overlay::OverlayWindow> window;
    zev::data::TDM *dm = nullptr;
};

// The seed of a small open event: organiser, championship 1 and event 1.
inline QStringList openEventSeed()
{
    return {
        "insert into ORGANIZADOR (COD_EVENTO_ABERTO) values (1)",
        "insert into campeonato (codigo, campeonato) values (1, 'Copa')",
        "insert into evento (codigo, cod_campeonato, evento, data) values (1, 1, 'Etapa 1', '2024-03-05')",
    };
}
