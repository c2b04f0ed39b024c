// console-sim: the timing console played on this machine, for rehearsals, set-up and tests.

#include "core/text/commandline.h"
#include "tools/console/consoleserver.h"
#include "tools/console-sim/eventlog.h"
#include "core/text/failure.h"
#include "tools/console-sim/privateserver.h"
#include "tools/console-sim/sampleevent.h"
#include "tools/console-sim/screenprograms.h"
#include "tools/console-sim/scriptplayer.h"
#include "tools/console-sim/scriptrecorder.h"
#include "core/text/settings.h"
#include "tools/console-sim/terminationsignals.h"
#include "core/text/text.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zev::sim;

namespace {

// Given to the parser as its application description, so --help prints this text before the option
// list.
const char kDescription[] = R"(The timing console, played on this machine.

Play mode (the default): answers discovery ("PING" on UDP), serves the feed on TCP to every
screen that connects, and plays the race script to all of them from the moment the first one
connects (a second later, so that screens started together all see it from the start). Each
screen's greeting and farewell, and every step played, is logged on stderr.

Record mode (--record FILE): listens to a console as a screen does (discovery to --address and
--discovery-port, the greeting, the feed on --feed-port) and writes what arrives as a race
script, with the time between blocks, until Ctrl-C. Play mode replays it.

Race script: a UTF-8 text file, one step per line:
  # comment                  (blank lines are ignored too)
  wait 1500                  pause, in milliseconds
  send RA:0.512@RB:0.498@    one block, in one write: the rest of the line as written
  split PA:1.2|34@           the block in two writes, cut at the first "|"
  halfclose                  stop sending; the screens can still say goodbye
  close                      close every connection
  reset                      drop every connection with a reset
  garbage 64                 64 random bytes
  silent 20000               freeze: no feed, no discovery answers, no new connections
  discovery off              stop answering discovery ("discovery on" answers again)
  loop                       start again from the first step
Texts go out in Windows-1252, the console's code page; "\\" is a backslash and "\xHH" any byte.

Demo (--demo): starts a private MariaDB server (temporary folder, 127.0.0.1, a free port) with
the console's schema and a sample event, prints ZEV_DB_PORT=<port> on stdout, and stops and
removes it on exit (Ctrl-C or SIGTERM). Programs given with --run are started with ZEV_*
variables that point them at this console and its database, and are ended with it.)";

// Every field is overwritten by parseOptions, so the initial values here are never the ones used;
// play or record then only read them.
struct Options
{
    QString script;
    QHostAddress address;
    quint16 discoveryPort = 3334;
    quint16 feedPort = 3335;
    // Latin-1 bytes that discovery sends back; without --answer this is the address as text, for
    // example 127.0.0.1.
    QByteArray answer;
    // Divides every pause, so it is always above 0 after parsing.
    double speed = 1.0;
    bool check = false;
    bool demo = false;
    // Each --run value as given, the @X,Y suffix included; ScreenPrograms::start receives it
    // unparsed.
    QStringList programs;
    // Empty selects play mode; any value, "-" included, selects record mode.
    QString recordTo;
    // Always has a value through its default, even in play mode, which never reads it.
    QByteArray greeting;
};

// Exits at once with status 2, without running the destructors of the caller's objects; only
// parseOptions and portValue call it, before anything has started.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "console-sim: %s\n", qPrintable(message));
    std::exit(2);
}

quint16 portValue(const QCommandLineParser& parser, const QString& name)
{
    // toUInt fails on empty, negative or non-numeric text; 0 is refused too, and the upper bound
    // guards the cast below, since 70000 would otherwise wrap to 4464.
    bool ok = false;
    const uint port = parser.value(name).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        fail(QStringLiteral("--%1 takes a port from 1 to 65535").arg(name));
    return quint16(port);
}

Options parseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("Race script to play (default: the sample race day)."),
                                 QStringLiteral("[script]"));
    parser.addOptions({
        {"address", "Address of discovery and feed; in record mode, where to discover (127.0.0.1).", "ip", "127.0.0.1"},
        {"discovery-port", "UDP port of discovery (3334).", "port", "3334"},
        {"feed-port", "TCP port of the feed (3335).", "port", "3335"},
        {"answer", "What discovery answers: the host of feed and database (the address).", "host"},
        {"speed", "Pauses last 1/factor as long: 2 plays twice as fast (1).", "factor", "1"},
        {"check", "Only read the script and report its errors."},
        {"demo", "Start a private database with the sample event."},
        {"run", "Start this program beside the console (repeatable); PROGRAM@X,Y places its window at X,Y.", "program"},
        {"record", "Record mode: write what a console sends to this file (- for stdout).", "file"},
        {"greeting", "Record mode: the greeting sent on connecting (TVTempos:Conectado).", "text", "TVTempos:Conectado"},
    });
    // process() prints the help and exits on --help, and exits with an error on an unknown option,
    // so the checks below see only options it knows.
    parser.process(app);

    Options options;
    const QStringList positional = parser.positionalArguments();
    // A second script is refused rather than ignored.
    if (positional.size() > 1)
        fail(QStringLiteral("one script at a time"));
    // ZEV_SOURCE_DIR is fixed at build time, so the default script is read from the source tree,
    // not from beside the binary.
    options.script = positional.value(0, QStringLiteral(ZEV_SOURCE_DIR "/tools/console-sim/race-day.txt"));
    // setAddress accepts only a numeric IPv4 or IPv6 address, so a host name such as localhost
    // fails here.
    if (!options.address.setAddress(parser.value("address")))
        fail(QStringLiteral("--address takes an IP address"));
    options.discoveryPort = portValue(parser, "discovery-port");
    options.feedPort = portValue(parser, "feed-port");
    options.answer = parser.isSet("answer") ? parser.value("answer").toLatin1() : options.address.toString().toLatin1();
    bool ok = false;
    options.speed = parser.value("speed").toDouble(&ok);
    if (!ok || options.speed <= 0)
        fail(QStringLiteral("--speed takes a number above 0"));
    options.check = parser.isSet("check");
    options.demo = parser.isSet("demo");
    options.programs = parser.values("run");
    options.recordTo = parser.value("record");
    options.greeting = parser.value("greeting").toLatin1();
    return options;
}

QString shortened(const QString& text)
{
    // A 200-character block is logged as its first 160 characters followed by an ellipsis; shorter
    // text is left whole.
    constexpr int kLongest = 160;
    return text.size() <= kLongest ? text : text.left(kLongest) + QStringLiteral("…");
}

// Returns false after logging either an open failure or every error the player reports, each line
// prefixed with the path; play turns false into exit status 1.
bool loadScript(ScriptPlayer& player, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logEvent(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    // The file is decoded as UTF-8, the encoding the script format asks for.
    if (player.load(QString::fromUtf8(file.readAll())))
        return true;
    for (const QString& error : player.errors())
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

// Starts the private server and fills it; the port goes to stdout for whoever started us.
bool startDemoDatabase(PrivateServer& server)
{
    logEvent(QStringLiteral("starting the demo database"));
    if (!server.start()) {
        logEvent(QStringLiteral("demo database: %1").arg(server.errorString()));
        return false;
    }
    // User and password come from the environment through Settings; host, port and database name
    // are fixed to the private server.
    const zev::text::Settings settings = zev::text::Settings::fromEnvironment();
    {
        // A named connection leaves the default one untouched; the enclosing block ends this
        // handle before removeDatabase below, as Qt needs no handle alive when a connection is
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("sample"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(server.port());
        db.setDatabaseName(QStringLiteral("zev"));
        db.setUserName(settings.dbUser);
        db.setPassword(settings.dbPassword);
        // Bounds the wait if the fresh server does not accept the connection.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
        // A failed open and any Failure thrown while loading the sample event both end here with
        // false, and play then exits with 1.
        try {
            if (!db.open())
                throw zev::text::Failure(db.lastError().text());
            loadSampleEvent(db);
        } catch (const zev::text::Failure& failure) {
            logEvent(QStringLiteral("demo database: %1").arg(failure.message()));
            return false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample"));
    logEvent(QStringLiteral("demo database ready on 127.0.0.1:%1 with the sample event").arg(server.port()));
    // In play mode this line is the only output on stdout; it is flushed at once so that a parent
    // reading the pipe sees it before the event loop starts.
    std::printf("ZEV_DB_PORT=%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return true;
}

// Environment for programs started with --run: the parent's own plus where this console listens; a
// database port of 0 leaves ZEV_DB_PORT and ZEV_DB_NAME as inherited.
QProcessEnvironment programEnvironment(const Options& options, quint16 dbPort)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZEV_DISCOVERY_ADDRESS"), options.address.toString());
    environment.insert(QStringLiteral("ZEV_DISCOVERY_PORT"), QString::number(options.discoveryPort));
    environment.insert(QStringLiteral("ZEV_FEED_PORT"), QString::number(options.feedPort));
    if (dbPort != 0) {
        environment.insert(QStringLiteral("ZEV_DB_PORT"), QString::number(dbPort));
        environment.insert(QStringLiteral("ZEV_DB_NAME"), QStringLiteral("zev"));
    }
    return environment;
}

// Screens started together connect within a moment of each other; all of them should see the
// script from its first step.
constexpr int kStartAfterFirstScreenMs = 1000;

// Connection indices are zero-based and logged plus one, so index 0 shows as screen 1; the player
// is only started from the connection of index 0, after kStartAfterFirstScreenMs.
void logConsole(ConsoleServer& console, ScriptPlayer& player)
{
    // The lambdas capture console and player by reference; both are locals of play that live until
    // the event loop ends.
    QObject::connect(&console, &ConsoleServer::clientConnected, [&](int n) {
        logEvent(QStringLiteral("screen %1 connected").arg(n + 1));
        if (n != 0)
            return;
        // The player is the timer's context, so the call is dropped if the player is destroyed
        // before the second has passed.
        QTimer::singleShot(kStartAfterFirstScreenMs, &player, [&player] {
            logEvent(QStringLiteral("playing the script"));
            player.play();
        });
    });
    QObject::connect(&console, &ConsoleServer::dataReceived, [](int n, const QByteArray& bytes) {
        logEvent(QStringLiteral("screen %1 says \"%2\"").arg(n + 1).arg(shortened(zev::text::decodeWindows1252(bytes))));
    });
    QObject::connect(&console, &ConsoleServer::clientDisconnected,
                     [](int n) { logEvent(QStringLiteral("screen %1 gone").arg(n + 1)); });
    QObject::connect(&player, &ScriptPlayer::stepPlayed, [](const Step& step) {
        logEvent(QStringLiteral("line %1: %2").arg(step.line).arg(shortened(formatStep(step))));
    });
    QObject::connect(&player, &ScriptPlayer::finished, [] {
        logEvent(QStringLiteral("script ended; still answering (Ctrl-C ends)"));
    });
}

// Play mode: returns 1 on an unreadable or invalid script, a failed demo database or a console
// that cannot serve; 0 after --check or once a signal ends the loop.
int play(const Options& options)
{
    ConsoleServer console;
    ScriptPlayer player(console);
    if (!loadScript(player, options.script))
        return 1;
    // --check returns as soon as the script has parsed, before any server or program starts.
    if (options.check)
        return 0;
    player.setSpeed(options.speed);

    TerminationSignals termination;
    PrivateServer database;
    // The database is started before the console serves, so ZEV_DB_PORT is printed and the data
    // exists before any screen can connect.
    if (options.demo && !startDemoDatabase(database))
        return 1;
    if (!console.start(options.address, options.discoveryPort, options.feedPort)) {
        logEvent(QStringLiteral("cannot serve: %1").arg(console.errorString()));
        return 1;
    }
    console.setAnswers({options.answer});
    logEvent(QStringLiteral("console on %1: discovery UDP %2, feed TCP %3, answering \"%4\"; script %5")
                 .arg(options.address.toString())
                 .arg(options.discoveryPort)
                 .arg(options.feedPort)
                 .arg(QString::fromLatin1(options.answer), options.script));
    logConsole(console, player);

    // Declared after database, so on return the programs are destroyed before the private server;
    // database.port() is passed as is and programEnvironment skips it when it is 0.
    ScreenPrograms programs(programEnvironment(options, database.port()));
    for (const QString& program : options.programs)
        programs.start(program);

    // On a termination signal the script stops and the started programs are stopped before the
    // event loop is left.
    QObject::connect(&termination, &TerminationSignals::received, [&](int number) {
        logEvent(QStringLiteral("signal %1: ending").arg(number));
        player.stop();
        programs.stopAll();
        QCoreApplication::quit();
    });
    // Returns only after quit; the exit status is 0 whatever the script did.
    QCoreApplication::exec();
    return 0;
}

// Record mode: a header line, then one script line per recorded step, each flushed so the file
// holds every step so far even if the process is killed.
int record(const Options& options)
{
    QFile out(options.recordTo);
    // "-" writes to stdout; any other name is truncated first, so an earlier recording there is
    // overwritten.
    const bool opened = options.recordTo == QLatin1String("-") ? out.open(stdout, QIODevice::WriteOnly)
                                                               : out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!opened) {
        logEvent(QStringLiteral("cannot write %1: %2").arg(options.recordTo, out.errorString()));
        return 1;
    }

    TerminationSignals termination;
    ScriptRecorder recorder({options.address, options.discoveryPort, options.feedPort, options.greeting});
    // The header starts with "#", which the script format reads as a comment, so the file plays
    // back as written.
    out.write(QStringLiteral("# recorded from the console at %1 on %2\n")
                  .arg(options.address.toString(), QDateTime::currentDateTime().toString(Qt::ISODate))
                  .toUtf8());
    out.flush();
    QObject::connect(&recorder, &ScriptRecorder::stepRecorded, [&](const Step& step) {
        out.write((formatStep(step) + QLatin1Char('\n')).toUtf8());
        out.flush();
        // Waits go into the file but not into the log, which keeps the log to blocks and other
        // events.
        if (step.kind != Step::Kind::Wait)
            logEvent(QStringLiteral("recorded %1").arg(shortened(formatStep(step))));
    });
    QObject::connect(&recorder, &ScriptRecorder::connected,
                     [](const QString& host) { logEvent(QStringLiteral("recording the feed of %1").arg(host)); });
    // Only logged here; this handler does not retry itself.
    QObject::connect(&recorder, &ScriptRecorder::consoleNotFound, [&] {
        logEvent(QStringLiteral("no console answered at %1:%2; trying again").arg(options.address.toString()).arg(options.discoveryPort));
    });
    QObject::connect(&termination, &TerminationSignals::received, [&](int number) {
        logEvent(QStringLiteral("signal %1: ending the recording").arg(number));
        recorder.stop();
        QCoreApplication::quit();
    });
    recorder.start();
    QCoreApplication::exec();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // When answerInfoArguments returns a value, that value is the exit status and no application
    // is built.
    if (const std::optional<int> answered = zev::text::answerInfoArguments(argc, argv, QStringLiteral("console-sim")))
        return *answered;
    // The sample pictures are painted with text, which takes a GUI application. The offscreen
    // platform goes in as an argument rather than through the environment, which the programs
    // this tool starts inherit.
    std::vector<char*> arguments(argv, argv + argc);
    // Writable arrays, because QGuiApplication takes char**; they live until main returns, as long
    // as app does.
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    arguments.push_back(platform);
    arguments.push_back(offscreen);
    // count must outlive app: QGuiApplication keeps a reference to argc, and it may remove the
    // arguments it consumes, such as -platform.
    int count = int(arguments.size());
    QGuiApplication app(count, arguments.data());
    QCoreApplication::setApplicationName(QStringLiteral("console-sim"));

    const Options options = parseOptions(app);
    // A --record value, even "-", chooses record mode; without one the console plays.
    return options.recordTo.isEmpty() ? play(options) : record(options);
}
