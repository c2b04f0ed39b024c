#pragma once
#include <QString>

#include <optional>
#include <span>

namespace zev::text {

// One row of the settings table: the variables read from the environment,
// their defaults and why a site, a test or the demo changes them. The README
// shows the same rows.
struct SettingRow
{
    const char *names;        // "ZEV_DB_NAME, ZEV_DB_USER"
    const char *defaultValue;
    const char *why;
};
std::span<const SettingRow> settingRows();

// "tempos-tv 1.0.0 (commit abc1234)"
QString versionLine(const QString &name);

// What a program (named by its title, as the shell knows it) or a tool (by
// its name) is, its settings and where it writes. Needs a QCoreApplication.
QString helpText(const QString &program);

// "--version", "--help" or "-h" as the first argument: prints the answer on
// stdout and gives the exit code, 0. Any other argument gives nothing and the
// program starts as usual. Call it before the QApplication is made: it needs
// no display. A tool that lists its own options after this help gets nothing
// back from "--help" and goes on to print them.
std::optional<int> answerInfoArguments(int argc, char **argv, const QString &program);

} // namespace zev::text
