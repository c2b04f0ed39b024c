#include "tools/zevctl/commands.h"
#include "tools/zevctl/eventcheck.h"
#include "tools/zevctl/statusclient.h"
#include "core/shell/statusserver.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>
#include <span>

namespace zev::ctl {

namespace {

constexpr int kUsageError = 64;
constexpr int kStatusWaitMs = 1000;
constexpr int kWatchIntervalMs = 1000;

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// A subcommand's parser, with the help and usage texts every subcommand shares.
class Options
{
public:
    Options(const char *name, const char *description) : m_name(QLatin1String(name))
    {
        m_parser.setApplicationDescription(QLatin1String(description));
        m_parser.addHelpOption();
    }
    QCommandLineParser &parser() { return m_parser; }

    // Nothing: go on. Otherwise the exit code, the help or the error printed.
    std::optional<int> parse(const QStringList &arguments)
    {
        if (!m_parser.parse(arguments)) {
            print(stderr, QStringLiteral("zevctl %1: %2\n").arg(m_name, m_parser.errorText()));
            return kUsageError;
        }
        if (m_parser.isSet(QStringLiteral("help"))) {
            QString help = m_parser.helpText();
            help.replace(0, help.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: zevctl %1 [options]").arg(m_name));
            print(stdout, help);
            return 0;
        }
        if (!m_parser.positionalArguments().isEmpty()) {
            print(stderr, QStringLiteral("zevctl %1: unexpected \"%2\"\n").arg(m_name, m_parser.positionalArguments().constFirst()));
            return kUsageError;
        }
        return std::nullopt;
    }
    int fail(const QString &message)
    {
        print(stderr, QStringLiteral("zevctl %1: %2\n").arg(m_name, message));
        return kUsageError;
    }

private:
    QString m_name;
    QCommandLineParser m_parser;
};

int checkCommand(const QStringList &arguments)
{
    Options options("check",
                    "Checks the open event before going on air: the console's database as the four screens read it, every\n"
                    "vehicle's photos and texts, the categories' pages. Exit code 0 when clean, 1 with warnings, 2 with errors.");
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("The console's host; skips discovery."), QStringLiteral("host"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The database's port (default: ZEV_DB_PORT)."), QStringLiteral("port"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("The report as JSON."));
    options.parser().addOptions({host, port, json});
    if (const auto done = options.parse(arguments))
        return *done;

    CheckOptions check{.host = options.parser().value(host), .port = std::nullopt};
    if (options.parser().isSet(port)) {
        bool ok = false;
        const uint value = options.parser().value(port).toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return options.fail(QStringLiteral("--port takes a port number"));
        check.port = quint16(value);
    }
    const Report report = checkEvent(check);
    print(stdout, options.parser().isSet(json) ? QString::fromUtf8(QJsonDocument(report.toJson()).toJson()) : report.toText());
    return report.exitCode();
}

int statusCommand(const QStringList &arguments)
{
    Options options("status",
                    "Shows what the programs running on this machine are doing: console link, feed records, database,\n"
                    "the panel on air, running timers and the last lines of their diagnostic views. Read only.");
    const QCommandLineOption watch(QStringLiteral("watch"), QStringLiteral("Refresh every second until interrupted."));
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Diagnostic lines per view (default 3)."), QStringLiteral("n"), QStringLiteral("3"));
    options.parser().addOptions({watch, lines});
    if (const auto done = options.parse(arguments))
        return *done;
    bool ok = false;
    const int diagnosticLines = options.parser().value(lines).toInt(&ok);
    if (!ok || diagnosticLines < 0)
        return options.fail(QStringLiteral("--lines takes a number"));

    const auto show = [&] {
        return statusTable(askPrograms(shell::StatusServer::folder(), kStatusWaitMs), diagnosticLines);
    };
    if (!options.parser().isSet(watch)) {
        print(stdout, show());
        return 0;
    }
    for (;;) {
        const QString table = show();
        print(stdout, QStringLiteral("\x1b[H\x1b[2J") + table); // home and clear: the table redrawn in place
        QEventLoop pause;
        QTimer::singleShot(kWatchIntervalMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

struct Subcommand
{
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

// Each subcommand is a row here; the screens' renderer joins them when it
// can start a program's windows on its own.
constexpr Subcommand kSubcommands[] = {
    {"check", "pre-flight of the open event: photos, names and pages as the screens will show them", checkCommand},
    {"status", "what the programs running on this machine are doing (--watch to follow)", statusCommand},
};

QString overview()
{
    QString text = QStringLiteral("Usage: zevctl <command> [options]\n\nThe operator's tool beside the on-air programs.\n\nCommands:\n");
    for (const Subcommand &command : kSubcommands)
        text += QStringLiteral("  %1%2\n").arg(QString::fromLatin1(command.name).leftJustified(9), QLatin1String(command.summary));
    text += QStringLiteral("\n\"zevctl <command> --help\" tells more about each.\n");
    return text;
}

} // namespace

int run(const QStringList &arguments)
{
    const QString name = arguments.value(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        print(stdout, overview());
        return 0;
    }
    for (const Subcommand &command : kSubcommands)
        if (name == QLatin1String(command.name))
            return command.run(arguments.mid(1));
    if (!name.isEmpty())
        print(stderr, QStringLiteral("zevctl: no command \"%1\"\n\n").arg(name));
    print(stderr, overview());
    return kUsageError;
}

} // namespace zev::ctl
