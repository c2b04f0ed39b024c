#pragma once
// A run overlay window wired as on air: its own data module, discovery on
// loopback answered by the console double, and, when the test server is up,
// a private database of its own.
#include "failure.h"
#include "failurehub.h"
#include "overlaywindow.h"
#include "testdb.h"
#include "threadedconsole.h"
#include "typeface.h"

#include <QTest>
#include <memory>

class OverlayRig
{
public:
    // With a database, `seed` runs before the window discovers the console, so
    // that discovery opens the organiser, event and category queries on it.
    explicit OverlayRig(bool withDatabase, const QStringList &seed = {}, bool runCreationHandler = true)
        : OverlayRig(zev::temposTvVariant(), withDatabase, seed, runCreationHandler)
    {
    }
    OverlayRig(const zev::OverlayVariant &variant, bool withDatabase, const QStringList &seed = {},
               bool runCreationHandler = true)
    {
        zev::ensureTypeface();
        if (withDatabase) {
            db = std::make_unique<TestDatabase>();
            for (const QString &statement : seed)
                if (!db->exec(statement))
                    qWarning("seed failed: %s", qPrintable(db->errorString()));
            qputenv("ZEV_DB_NAME", db->name().toUtf8());
        }
        console = std::make_unique<ThreadedConsole>();
        console->start();
        console->setAnswers(withDatabase ? QList<QByteArray>{"127.0.0.1"} : QList<QByteArray>{});
        qputenv("ZEV_DISCOVERY_ADDRESS", "127.0.0.1");
        qputenv("ZEV_DISCOVERY_PORT", QByteArray::number(console->discoveryPort()));
        qputenv("ZEV_FEED_PORT", QByteArray::number(console->feedPort()));
        qputenv("ZEV_DISCOVERY_WAIT_MS", "30");
        qputenv("ZEV_RECONNECT_MS", "600000"); // the tests drive the link themselves
        settings = zev::Settings::fromEnvironment();
        // Without a server the connection cannot open at creation: it waits for a discovery.
        zev::DataModuleProfile data = variant.data;
        data.openAtCreation &= withDatabase;
        dm = std::make_unique<zev::TDM>(data, settings);
        window = std::make_unique<zev::OverlayWindow>(variant, *dm, settings);
        if (runCreationHandler)
            window->FormCreate();
    }
    ~OverlayRig()
    {
        window.reset();
        zev::installFailureHandler({});
    }

    // One block through the real record loop; a failure ends the block and
    // lands in mLog, as the application's event dispatch does on air.
    void feed(const QString &block)
    {
        try {
            window->link.handleBlock(block);
        } catch (const zev::Failure &failure) {
            zev::reportFailure(failure.message());
        }
    }

    QString lastLog() const { return window->views.mLog->lines().constLast(); }

    template <typename T = QWidget>
    T *ctl(const char *name) const { return window->ctl<T>(name); }
    QString text(const char *label) const { return ctl<zev::Label>(label)->text(); }
    bool shown(const char *name) const { return !ctl(name)->isHidden(); }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ThreadedConsole> console;
    zev::Settings settings;
    std::unique_ptr<zev::TDM> dm;
    std::unique_ptr<zev::OverlayWindow> window;
};

// The three programs by name, for tables of cases.
inline const zev::OverlayVariant &overlayProgram(const QString &name)
{
    static const QHash<QString, const zev::OverlayVariant *> programs{
        {"tempos-tv", &zev::temposTvVariant()},
        {"tempos-tv-v3", &zev::temposTvV3Variant()},
        {"class-tv", &zev::classTvVariant()},
    };
    Q_ASSERT_X(programs.contains(name), "overlayProgram", qPrintable(name));
    return *programs.value(name);
}

// The seed of a small open event: organiser, championship 1 and event 1.
inline QStringList openEventSeed()
{
    return {
        "insert into ORGANIZADOR (COD_EVENTO_ABERTO) values (1)",
        "insert into campeonato (codigo, campeonato) values (1, 'Copa')",
        "insert into evento (codigo, cod_campeonato, evento, data) values (1, 1, 'Etapa 1', '2024-03-05')",
    };
}
