#pragma once
// A program's screen started in a test or a benchmark the way its entry point
// starts it (zev::Program), pointed at the console double on loopback, with a
// database and a photo folder of its own. What the rigs add is only what a
// test needs to look at and drive.
//
// Users link zev_shell (through zev_overlay or zev_faceoff).
#include "core/shell/program.h"
#include "tests/support/threadedconsole.h"

#include <memory>

struct ProgramTiming
{
    int discoveryWaitMs = 50;
    int reconnectMs = 200;
};

// The settings of the environment (the test server's port, a password a test
// has set), with discovery and the feed on the console double.
inline zev::text::Settings loopbackSettings(ThreadedConsole &console, const QString &database,
                                      const QString &photoFolder, ProgramTiming timing = {})
{
    zev::text::Settings settings = zev::text::Settings::fromEnvironment();
    settings.discoveryAddress = QStringLiteral("127.0.0.1");
    settings.discoveryPort = console.discoveryPort();
    settings.feedPort = console.feedPort();
    settings.discoveryWaitMs = timing.discoveryWaitMs;
    settings.reconnectMs = timing.reconnectMs;
    if (!database.isEmpty())
        settings.dbName = database;
    settings.photoFolder = photoFolder;
    return settings;
}

// A screen in a test: no guard against a second copy (suites run side by
// side), no status socket, not shown unless the test asks.
inline constexpr zev::shell::StartOptions kScreenInTest{.singleInstance = false, .statusServer = false, .show = false};

// Starts the program; a start that fails ends the run with its message, as
// the program would end.
inline std::unique_ptr<zev::shell::Program> startProgram(const zev::shell::ProgramProfile &profile, const zev::text::Settings &settings,
                                                  zev::shell::StartOptions options = kScreenInTest)
{
    auto program = std::make_unique<zev::shell::Program>(profile, settings, options);
    if (program->start() != zev::shell::Program::Outcome::Started)
        qFatal("%s did not start: %s", qPrintable(profile.title), qPrintable(program->failure()));
    return program;
}

// A screen with no console: the feed link stays idle and the data module is
// pointed at the database on loopback, as a discovery that found it there
// would have left it.
inline std::unique_ptr<zev::shell::Program> startWithoutConsole(const zev::shell::ProgramProfile &profile,
                                                                const zev::text::Settings &settings,
                                                                zev::shell::StartOptions options = kScreenInTest)
{
    options.creationHandler = false;
    auto program = startProgram(profile, settings, options);
    program->useConsoleAt(QStringLiteral("127.0.0.1"));
    return program;
}
