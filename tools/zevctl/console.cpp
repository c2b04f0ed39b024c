/*
 * Finds the console for the tool. The settings come from the environment, with the database port
 * overridden when --port is given. The host is either the one the crew names or the one a
 * `FeedLink` ping discovers, using a listener that drops everything the link reports.
 * `consoleHost` throws `text::Failure` when neither gives a host.
 */
#include "tools/zevctl/console.h"
#include "core/text/failure.h"
#include "core/link/feedlink.h"

namespace zev::ctl {

namespace {

// Discovery's listener: the tool only asks where the console is.
class QuietLink : public link::RecordHandler, public link::Diagnostics
{
public:
    // Every callback is empty: discovery's results are read from the link's fields, not from what
    // it reports.
    void dispatch(const QString &, const QString &) override {}
    void appendLog(const QString &) override {}
    void appendFeed(const QString &) override {}
    void showRecords(const QStringList &) override {}
    void showPieces(const QStringList &) override {}
};

} // namespace

text::Settings consoleSettings(const ConsoleOptions &options)
{
    text::Settings settings = text::Settings::fromEnvironment();
    // Only a given port overrides the environment's `dbPort`.
    if (options.port)
        settings.dbPort = *options.port;
    return settings;
}

std::optional<QString> discoverConsole(const text::Settings &settings)
{
    QuietLink quiet;
    link::FeedLink link({}, settings, quiet, quiet);
    link.TimerErro.stop();
    link.Ping();
    // Any state other than `Yes` counts as no answer.
    if (link.serverFound != link::ServerFound::Yes)
        return std::nullopt;
    return link.serverHost;
}

QString consoleHost(const ConsoleOptions &options, const text::Settings &settings)
{
    // A named host is returned at once; `settings` are not used and no ping is sent.
    if (!options.host.isEmpty())
        return options.host;
    if (const std::optional<QString> host = discoverConsole(settings))
        return *host;
    throw text::Failure(QStringLiteral("no console answered \"PING\" on %1, port %2, within %3 ms (name it with --host)")
                      .arg(settings.discoveryAddress)
                      .arg(settings.discoveryPort)
                      .arg(settings.discoveryWaitMs));
}

} // namespace zev::ctl
