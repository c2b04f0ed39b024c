/*
 * The zevctl command line. `run` hands the arguments to `dispatch`, which matches the first one
 * against a table of subcommands; "render" dispatches again over its own table. Each subcommand
 * builds an `Options` parser and registers its arguments and options, through `ConsoleArguments`
 * for --host and --port and `RenderArguments` for --out, --transparent and --screen. It then
 * parses, reads the options into `ConsoleOptions` or `RenderOptions`, and only then does its work.
 * Usage errors exit with 64, failed work with 2, and help with 0. A render without --screen starts
 * this same executable once per screen, each child with --screen and an already found --host.
 */
#include "tools/zevctl/commands.h"
#include "tools/zevctl/eventcheck.h"
#include "core/text/failure.h"
#include "tools/zevctl/render.h"
#include "tools/zevctl/statusclient.h"
#include "core/shell/statusserver.h"

#include <QCommandLineParser>
#include <QFile>
#include <QProcess>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>
#include <span>

namespace zev::ctl {

namespace {

// Returned for every malformed command line, after the reason is printed on stderr; kept apart
// from the 0, 1 and 2 that `check` takes from its report.
constexpr int kUsageError = 64;
// Returned when the work itself cannot be done: a render that throws, a records file that cannot
// be read, or a child render that dies or times out.
constexpr int kFailed = 2;
// 1 MiB. `readRecords` reads one byte past this to tell an over-long file from one that is exactly
// this size.
constexpr qint64 kMaxRecordsFile = 1024 * 1024;
// Five minutes for each child render process before it is killed.
constexpr int kScreenRenderMs = 5 * 60 * 1000;
constexpr int kStatusWaitMs = 1000;
// Pause between redraws of `status --watch`.
constexpr int kWatchIntervalMs = 1000;

// Converts to the local 8-bit encoding and flushes on every call, so these lines are out before a
// child process that shares the same forwarded streams writes its own.
void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// A subcommand's parser, with the help and usage texts every subcommand shares.
class Options
{
public:
    // The name ("check", "render pairing", ...) prefixes every error line and the rewritten usage
    // line.
    Options(const char *name, const char *description) : m_name(QLatin1String(name))
    {
        m_parser.setApplicationDescription(QLatin1String(description));
        m_parser.addHelpOption();
    }
    QCommandLineParser &parser() { return m_parser; }

    // One positional argument. `optional` puts it in brackets in the syntax and leaves it out of
    // the minimum count.
    struct Argument
    {
        const char *name;
        const char *description;
        bool optional = false;
    };
    // Arguments after the options, in this order.
    void takeArguments(std::initializer_list<Argument> arguments)
    {
        // Builds the syntax string and the bounds that `parse` checks. For example, {"CATEGORY",
        // optional} gives " [CATEGORY]" with least 0 and most 1, and pairing's A and B give " A B"
        // with least 2 and most 2.
        for (const Argument &argument : arguments) {
            const QString name = QLatin1String(argument.name);
            const QString syntax = argument.optional ? QStringLiteral("[%1]").arg(name) : name;
            m_parser.addPositionalArgument(name, QLatin1String(argument.description), syntax);
            m_syntax += QLatin1Char(' ') + syntax;
            m_least += argument.optional ? 0 : 1;
            ++m_most;
        }
    }
    QStringList arguments() const { return m_parser.positionalArguments(); }

    // Nothing: go on. Otherwise the exit code, the help or the error printed.
    std::optional<int> parse(const QStringList &arguments)
    {
        // `parse` rather than `process`, so an unknown option is reported here with the
        // subcommand's name and exit code 64, and the process does not exit inside Qt.
        if (!m_parser.parse(arguments)) {
            print(stderr, QStringLiteral("zevctl %1: %2\n").arg(m_name, m_parser.errorText()));
            return kUsageError;
        }
        if (m_parser.isSet(QStringLiteral("help"))) {
            QString help = m_parser.helpText();
            // Replaces Qt's first help line, its generated usage line, with one naming zevctl, the
            // subcommand and the positional syntax.
            help.replace(0, help.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: zevctl %1 [options]%2").arg(m_name, m_syntax));
            print(stdout, help);
            return 0;
        }
        const QStringList given = m_parser.positionalArguments();
        // The parser takes any number of positional arguments, so the counts are checked here.
        // With "pairing 1 2 3", size 3 exceeds 2 and at(2), the first extra one ("3"), is named.
        if (given.size() > m_most)
            return fail(QStringLiteral("unexpected \"%1\"").arg(given.at(m_most)));
        if (given.size() < m_least)
            return fail(QStringLiteral("expects%1").arg(m_syntax));
        return std::nullopt;
    }
    void tell(const QString &message) const { print(stderr, QStringLiteral("zevctl %1: %2\n").arg(m_name, message)); }
    // Prints the message and hands back the exit code, so a caller can write `return fail(...)`.
    int fail(const QString &message, int exitCode = kUsageError) const
    {
        tell(message);
        return exitCode;
    }

private:
    QString m_name;
    QCommandLineParser m_parser;
    QString m_syntax;
    int m_least = 0;
    int m_most = 0;
};

// --host and --port: where the commands that read the console's database find it.
class ConsoleArguments
{
public:
    // Registers --host and --port on the subcommand's parser at construction, so it must be built
    // before `Options::parse` runs.
    explicit ConsoleArguments(Options &options) : m_options(options) { options.parser().addOptions({m_host, m_port}); }

    // None after a usage error, told.
    std::optional<ConsoleOptions> read()
    {
        // An empty host stands for discovery; the port stays unset unless --port is given.
        ConsoleOptions console{.host = m_options.parser().value(m_host), .port = std::nullopt};
        if (m_options.parser().isSet(m_port)) {
            bool ok = false;
            const uint value = m_options.parser().value(m_port).toUInt(&ok);
            // Accepts only 1..65535. A non-number, "0" or "70000" is a usage error; a negative
            // value fails `toUInt`.
            if (!ok || value == 0 || value > 65535) {
                m_options.fail(QStringLiteral("--port takes a port number"));
                return std::nullopt;
            }
            console.port = quint16(value);
        }
        return console;
    }

private:
    Options &m_options;
    const QCommandLineOption m_host{QStringLiteral("host"), QStringLiteral("The console's host; skips discovery."),
                                    QStringLiteral("host")};
    const QCommandLineOption m_port{QStringLiteral("port"), QStringLiteral("The database's port (default: ZEV_DB_PORT)."),
                                    QStringLiteral("port")};
};

// Runs the event check and prints its report. The exit code is the report's own, not 64 or 2,
// except for usage errors.
int checkCommand(const QStringList &arguments)
{
    Options options("check",
                    "Checks the open event before going on air: the console's database as the four screens read it, every\n"
                    "vehicle's photos and texts, the categories' pages. Exit code 0 when clean, 1 with warnings, 2 with errors.");
    ConsoleArguments console(options);
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("The report as JSON."));
    options.parser().addOption(json);
    // An engaged value means help was shown or a usage error was told; either way that code ends
    // the command.
    if (const auto done = options.parse(arguments))
        return *done;
    const std::optional<ConsoleOptions> check = console.read();
    if (!check)
        return kUsageError;
    const Report report = checkEvent(*check);
    // With --json the report goes out as indented JSON, otherwise as the report's text form, both
    // on stdout.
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
    // --lines has the default "3", so a value is always present; only non-numbers and negatives
    // are refused, and 0 is allowed.
    const int diagnosticLines = options.parser().value(lines).toInt(&ok);
    if (!ok || diagnosticLines < 0)
        return options.fail(QStringLiteral("--lines takes a number"));

    // Asks the running programs afresh on each call, waiting up to `kStatusWaitMs`, so each redraw
    // shows current answers.
    const auto show = [&] {
        return statusTable(askPrograms(shell::StatusServer::folder(), kStatusWaitMs), diagnosticLines);
    };
    if (!options.parser().isSet(watch)) {
        print(stdout, show());
        return 0;
    }
    // Never returns: `--watch` ends only when the process is interrupted.
    for (;;) {
        const QString table = show();
        print(stdout, QStringLiteral("\x1b[H\x1b[2J") + table); // home and clear: the table redrawn in place
        // The pause runs a local event loop that the single-shot timer quits after one second, so
        // Qt events are still handled while waiting.
        QEventLoop pause;
        QTimer::singleShot(kWatchIntervalMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

// One row of a dispatch table: the name matched against the first argument, the one-line summary
// the overview shows, and the function that runs it.
struct Subcommand
{
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

// Pads every name to the longest name plus 3, so the summaries line up. For check, status and
// render the width is 9, and "check" gets four spaces after it.
QString overview(const QString &command, const char *about, std::span<const Subcommand> subcommands)
{
    qsizetype width = 0;
    for (const Subcommand &subcommand : subcommands)
        width = qMax(width, qsizetype(qstrlen(subcommand.name)) + 3);
    QString text = QStringLiteral("Usage: %1 <command> [options]\n\n%2\n\nCommands:\n").arg(command, QLatin1String(about));
    for (const Subcommand &subcommand : subcommands)
        text += QStringLiteral("  %1%2\n").arg(QString::fromLatin1(subcommand.name).leftJustified(width), QLatin1String(subcommand.summary));
    text += QStringLiteral("\n\"%1 <command> --help\" tells more about each.\n").arg(command);
    return text;
}

// Runs the subcommand named by the first argument with the rest.
int dispatch(const QString &command, const char *about, std::span<const Subcommand> subcommands,
             const QStringList &arguments)
{
    // Index 0 is the program's or the parent command's own name, so `value(1)` is the subcommand,
    // or empty when none is given. The subcommand receives `mid(1)`, which starts with its own
    // name, in the place `QCommandLineParser` takes for the program name.
    const QString name = arguments.value(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        print(stdout, overview(command, about, subcommands));
        return 0;
    }
    for (const Subcommand &subcommand : subcommands)
        if (name == QLatin1String(subcommand.name))
            return subcommand.run(arguments.mid(1));
    // With no command at all, only the overview is printed, still as a usage error on stderr.
    if (!name.isEmpty())
        print(stderr, QStringLiteral("%1: no command \"%2\"\n\n").arg(command, name));
    print(stderr, overview(command, about, subcommands));
    return kUsageError;
}

// What every render takes: where the console is, where the pictures go, and
// whether the key colour stays.
class RenderArguments
{
public:
    // `screens`: the programs a render shows, of which --screen picks one.
    RenderArguments(Options &options, const QStringList &screens = {})
        : m_options(options), m_console(options), m_screens(screens)
    {
        // The `ConsoleArguments` member has already added --host and --port in the initialiser
        // list; --screen is offered only when there are screens to pick from.
        options.parser().addOptions({m_out, m_transparent});
        if (!screens.isEmpty())
            options.parser().addOption(m_screen);
    }

    // None after a usage error, told.
    std::optional<RenderOptions> read()
    {
        const std::optional<ConsoleOptions> console = m_console.read();
        if (!console)
            return std::nullopt;
        // --out is an option but required: an empty or missing value is a usage error.
        if (m_options.parser().value(m_out).isEmpty()) {
            m_options.tell(QStringLiteral("--out names the folder for the pictures"));
            return std::nullopt;
        }
        // An empty screen means every screen of the command, which leads the caller to
        // `renderEachScreen`.
        const QString screen = m_screens.isEmpty() ? QString() : m_options.parser().value(m_screen);
        if (!screen.isEmpty() && !m_screens.contains(screen)) {
            m_options.tell(QStringLiteral("--screen takes one of %1").arg(m_screens.join(QStringLiteral(", "))));
            return std::nullopt;
        }
        // The key colour is kept unless --transparent is given.
        return RenderOptions{.console = *console,
                             .outDir = m_options.parser().value(m_out),
                             .background = m_options.parser().isSet(m_transparent) ? Background::Transparent : Background::Key,
                             .screen = screen};
    }

private:
    Options &m_options;
    ConsoleArguments m_console;
    const QStringList m_screens;
    const QCommandLineOption m_screen{QStringLiteral("screen"), QStringLiteral("Only this program's pictures."),
                                      QStringLiteral("program")};
    const QCommandLineOption m_out{QStringLiteral("out"), QStringLiteral("The folder the pictures go in (made when missing)."),
                                   QStringLiteral("dir")};
    const QCommandLineOption m_transparent{QStringLiteral("transparent"),
                                           QStringLiteral("The key colour becomes transparency in the pictures.")};
};

// Runs a render and names the files it wrote; one that cannot be made says why.
template <typename Render>
int runRender(const Options &options, Render &&render)
{
    // `render` may throw `text::Failure`, which becomes exit code 2 with its message. Otherwise
    // the logged lines go to stderr and each written file to stdout, one per line.
    Rendered rendered;
    try {
        rendered = render();
    } catch (const text::Failure &failure) {
        return options.fail(failure.message(), kFailed);
    }
    for (const QString &line : std::as_const(rendered.logged))
        options.tell(QStringLiteral("logged by %1").arg(line));
    for (const QString &file : std::as_const(rendered.files))
        print(stdout, file + QLatin1Char('\n'));
    return 0;
}

// Each program's pictures in a process of its own, as each program runs on
// air: what one program has drawn leaves traces in a process (the outlines of
// the typeface among them) that would show in the next one's pictures. The
// console is found once and named to each.
int renderEachScreen(const Options &options, const QStringList &arguments, const RenderOptions &render,
                     const QStringList &screens)
{
    // The console is found here once, so each child gets --host and skips discovery. When no
    // console answers, nothing is started and the exit code is 2.
    QString host;
    try {
        host = consoleHost(render.console, consoleSettings(render.console));
    } catch (const text::Failure &failure) {
        return options.fail(failure.message(), kFailed);
    }
    for (const QString &screen : screens) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // `arguments` start with the subcommand's name, so a child runs for example "render
        // pairing 5 7 --out d --screen tempos-tv --host H" and takes the single-screen branch of
        // the same command.
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QStringLiteral("render")} + arguments
                        + QStringList{QStringLiteral("--screen"), screen, QStringLiteral("--host"), host});
        // After the timeout the child is killed and waited for again before the error is returned;
        // the remaining screens are not rendered.
        if (!child.waitForFinished(kScreenRenderMs)) {
            child.kill();
            child.waitForFinished();
            return options.fail(QStringLiteral("%1 gave no picture within %2 s").arg(screen).arg(kScreenRenderMs / 1000), kFailed);
        }
        // A crash is told with Qt's process error string and exit code 2.
        if (child.exitStatus() != QProcess::NormalExit)
            return options.fail(QStringLiteral("%1 could not be rendered: %2").arg(screen, child.errorString()), kFailed);
        // The child has printed its own message through the forwarded channels; its non-zero code
        // is passed on and stops the remaining screens.
        if (child.exitCode() != 0)
            return child.exitCode();
    }
    return 0;
}

// A block of feed records from a file; none, with the reason, when it cannot be read.
std::optional<QString> readRecords(const QString &path, QString &why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Exactly 1 MiB passes; 1 MiB and one byte is refused without reading the rest. The bytes are
    // decoded as UTF-8.
    const QByteArray bytes = file.read(kMaxRecordsFile + 1);
    if (bytes.size() > kMaxRecordsFile) {
        why = QStringLiteral("%1 is over %2 bytes: not a block of records").arg(path).arg(kMaxRecordsFile);
        return std::nullopt;
    }
    return QString::fromUtf8(bytes);
}

int renderPairingCommand(const QStringList &arguments)
{
    Options options("render pairing",
                    "The pictures of the pairing of vehicles A and B (their codes, lanes A and B) after its \"Alinhar\", as\n"
                    "the programs show them: tempos-tv.png, tempos-tv-v3.png (the bar, as on air) and tela-lista.png. The\n"
                    "lane texts are the vehicles' own, with the category and heat of their last run at the open event.\n"
                    "Exit code 0 when written, 2 when the pictures cannot be made (an unknown vehicle, no database).");
    options.takeArguments({{"A", "The vehicle code of lane A."}, {"B", "The vehicle code of lane B."}});
    RenderArguments render(options, pairingScreens());
    const QCommandLineOption times(QStringLiteral("times"),
                                   QStringLiteral("Feed records handed to the screens after the \"Alinhar\" (start tree, times, "
                                                  "marks), one a line or separated by \"@\"."),
                                   QStringLiteral("file"));
    options.parser().addOption(times);
    if (const auto done = options.parse(arguments))
        return *done;
    const std::optional<RenderOptions> renderOptions = render.read();
    if (!renderOptions)
        return kUsageError;
    bool okA = false, okB = false;
    // Two positional arguments are guaranteed by `parse`, since least and most are both 2.
    const int codeA = options.arguments().at(0).toInt(&okA);
    const int codeB = options.arguments().at(1).toInt(&okB);
    if (!okA || !okB)
        return options.fail(QStringLiteral("A and B are vehicle codes, whole numbers"));
    // Stays empty when --times is not given.
    QString records;
    // Read here even when children will render: an unreadable or over-long file ends the command
    // with 2 before any child starts. Each child reads it again from the forwarded arguments.
    if (options.parser().isSet(times)) {
        QString why;
        const std::optional<QString> read = readRecords(options.parser().value(times), why);
        if (!read)
            return options.fail(why, kFailed);
        records = *read;
    }
    if (renderOptions->screen.isEmpty())
        return renderEachScreen(options, arguments, *renderOptions, pairingScreens());
    return runRender(options, [&] { return renderPairing(*renderOptions, codeA, codeB, records); });
}

int renderClassificationCommand(const QStringList &arguments)
{
    Options options("render classification",
                    "Every classification page of the open event, or the one of CATEGORY, as tempos-tv and class-tv show\n"
                    "them: tempos-tv-<category>-<page>.png and class-tv-<category>-<page>.png, <page> being its place in\n"
                    "the pages' order on air. Exit code 0 when written, 2 when there is no such page.");
    options.takeArguments({{"CATEGORY", "Only this category's page (its name, in any letter case).", true}});
    RenderArguments render(options, classificationScreens());
    if (const auto done = options.parse(arguments))
        return *done;
    const std::optional<RenderOptions> renderOptions = render.read();
    if (!renderOptions)
        return kUsageError;
    if (renderOptions->screen.isEmpty())
        return renderEachScreen(options, arguments, *renderOptions, classificationScreens());
    // An empty string when CATEGORY is omitted.
    const QString category = options.arguments().value(0);
    return runRender(options, [&] { return renderClassification(*renderOptions, category); });
}

int renderFieldCommand(const QStringList &arguments)
{
    Options options("render field",
                    "A contact sheet of the whole field, field.png: every vehicle's lane panel as tempos-tv shows it after\n"
                    "an \"Alinhar\" and its card as tela-lista shows it, under its code, number and driver. Over 36\n"
                    "vehicles, field-1.png, field-2.png and so on. Exit code 0 when written, 2 when it cannot be made.");
    // No screen list, so no --screen option and no child processes: the field sheet is rendered in
    // this process.
    RenderArguments render(options);
    if (const auto done = options.parse(arguments))
        return *done;
    const std::optional<RenderOptions> renderOptions = render.read();
    if (!renderOptions)
        return kUsageError;
    return runRender(options, [&] { return renderField(*renderOptions); });
}

constexpr Subcommand kRenderCommands[] = {
    {"pairing", "a pairing after its \"Alinhar\" (and a block of records): tempos-tv, tempos-tv-v3, tela-lista", renderPairingCommand},
    {"classification", "every classification page as tempos-tv and class-tv show it", renderClassificationCommand},
    {"field", "a contact sheet of every vehicle's lane panel and card", renderFieldCommand},
};

// `arguments` start with "render", so `dispatch` reads the render subcommand from index 1.
int renderCommand(const QStringList &arguments)
{
    return dispatch(QStringLiteral("zevctl render"),
                    "Renders the screens to PNG without a display, through the programs' own windows: what they show\n"
                    "once the console's records have put them in the state asked for.",
                    kRenderCommands, arguments);
}

// Each subcommand is a row here.
constexpr Subcommand kSubcommands[] = {
    {"check", "pre-flight of the open event: photos, names and pages as the screens will show them", checkCommand},
    {"status", "what the programs running on this machine are doing (--watch to follow)", statusCommand},
    {"render", "any screen to PNG: a pairing, the classification pages, the field's contact sheet", renderCommand},
};

} // namespace

// `arguments` include the program name at index 0.
int run(const QStringList &arguments)
{
    return dispatch(QStringLiteral("zevctl"), "The operator's tool beside the on-air programs.", kSubcommands, arguments);
}

} // namespace zev::ctl
