#pragma once
#include "core/text/settings.h"

#include <QString>
#include <optional>

namespace zev::ctl {

// Where the tool finds the console: named by the crew, or discovered.
struct ConsoleOptions
{
    QString host;                // empty: discover the console as the programs do
    std::optional<quint16> port; // the database's port; none: ZEV_DB_PORT or the client's default
};

// The settings of the environment, with the database's port of the options.
text::Settings consoleSettings(const ConsoleOptions &options);

// Discovery as the programs run it, with the settings' address, port and
// wait: the host the last answer names, none without an answer. Holds the
// thread for the wait, as the programs' discovery does.
std::optional<QString> discoverConsole(const text::Settings &settings);

// The console's host: the one named, else the one discovery finds. Throws
// Failure when none answers.
QString consoleHost(const ConsoleOptions &options, const text::Settings &settings);

} // namespace zev::ctl
