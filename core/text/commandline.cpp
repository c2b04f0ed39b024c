/*
 * Builds the text answered to --help and --version: a version line, the executable's summary, the
 * table of environment settings and the places it writes. Each entry in kExecutables is found by
 * its name or its on-air title, and its Place flags and text decide which sections appear.
 * answerInfoArguments is the entry point: it looks only at argv[1], makes a bare QCoreApplication
 * so that path lookups work, prints on stdout and returns an exit code, or nothing when the
 * program should start.
 */
#include "core/text/commandline.h"
#include "core/picture/picturefiles.h"
#include "core/text/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace zev::text {

namespace {

// Printed in this order by settingsSection and handed out unchanged by settingRows.
constexpr SettingRow kSettings[] = {
    {"ZEV_DISCOVERY_ADDRESS", "255.255.255.255", "tests and the demo discover on loopback (127.0.0.1)"},
    {"ZEV_DISCOVERY_PORT", "3334", "tests"},
    {"ZEV_DISCOVERY_WAIT_MS", "5000", "tests: how long discovery waits for an answer"},
    {"ZEV_FEED_PORT", "3335", "tests"},
    {"ZEV_RECONNECT_MS", "3000", "tests: the reconnect tick"},
    {"ZEV_DB_PORT", "0 (the client library's default port)", "tests and the demo run their own server on a free port"},
    {"ZEV_DB_NAME, ZEV_DB_USER", "zev, zev", "sites"},
    {"ZEV_DB_PASSWORD", "the console's built-in password",
     "a password does not belong in code: it is a setting with the same default"},
    {"ZEV_WINDOW_POSITION", "unset: the window opens centred",
     "the demo only: x,y places the window there, so that several programs show side by side"},
    {"ZEV_OUTPUT", "key-colour: one window on the key colour",
     "fill-key: two windows, the fill (the picture over black) and the key (its opacity as grey), for a keyer "
     "with an external key input; soft edges and no colour is lost to the key"},
    {"ZEV_FILL_POSITION, ZEV_KEY_POSITION", "unset: the fill window centred, the key window to its right",
     "fill-key: x,y of each window, e.g. on the screens of two video outputs"},
    {"ZEV_PHOTO_DIR",
     "unset: fotopilotos beside the program where the user can write, except in /usr/bin; "
     "else $XDG_DATA_HOME/zev/fotopilotos",
     "an installed program never writes under /usr; a site may keep the photos elsewhere"},
};

// Bit flags combined with | in Executable::places; each one set adds one line under "Writes:".
enum Place : unsigned { Photos = 1, Lock = 2, StatusSocket = 4 };

struct Executable
{
    const char *name;
    // A null title marks a tool: helpText then leaves out the on-air paragraph and the usage line,
    // and executable() can match it only by its name.
    const char *title;       // an on-air program's title, by which the shell names it
    const char *summary;
    unsigned places;         // Place flags
    const char *otherWrites; // what else it writes, in words
    // When true, answerInfoArguments gives no exit code after --help, so the tool goes on to print
    // its options.
    bool ownOptions;         // its own help follows, with the options
};

// Appended only for entries with a title, after their own summary.
constexpr char kOnAir[] =
    "On air it finds the timing console by UDP discovery, reads its feed and its MariaDB database, and\n"
    "paints into a key-colour (magenta) window for the video mixer. Without arguments it does just that.\n";

constexpr Executable kExecutables[] = {
    {"tempos-tv", "ZEV - Tempos na TV",
     "The run overlay: both lanes' drivers, photos, start-tree lamps, reaction, 60 ft, 100 m, 201 m,\n"
     "speed and total times, winner and disqualification marks; after 60 s without feed, the\n"
     "classification pages.\n",
     Photos | Lock | StatusSocket, nullptr, false},
    {"tempos-tv-v3", "ZEV - Tempos na TV V3",
     "The run overlay as one two-row bar, with a status word and a position per lane.\n",
     Photos | Lock | StatusSocket, nullptr, false},
    {"class-tv", "ZEV - Class na TV",
     "A narrow classification screen, paging through the categories from start.\n",
     Photos | Lock | StatusSocket, nullptr, false},
    {"tela-lista", "ZEV - Tela Lista",
     "The face-off of the coming pairing: two competitor cards, versus emblem and event logo,\n"
     "revealed with a short animation and hidden 6 s later.\n",
     Photos | StatusSocket, nullptr, false},
    {"console-sim", nullptr,
     "The timing console played on this machine, for rehearsals, set-up and tests: discovery, the\n"
     "feed and a race script on loopback, and a sample event in a private database.\n",
     0,
     "with --demo, a private database in a temporary folder, removed when it ends;\n"
     "with --record FILE, that file; nothing else",
     true},
    {"zevctl", nullptr,
     "The operator's tool beside the programs: the pre-flight check of the open event (check), what\n"
     "the programs running on this machine are doing (status) and any screen rendered to PNG (render).\n",
     0,
     "check and render: the event's pictures, into a temporary folder removed when it ends;\n"
     "render: the PNG files, into the folder given with --out; nothing else",
     true},
};

// Matches either field, so "ZEV - Class na TV" and "class-tv" both give the class-tv entry.
const Executable &executable(const QString &program)
{
    for (const Executable &candidate : kExecutables)
        if (program == QLatin1String(candidate.name) || program == QLatin1String(candidate.title))
            return candidate;
    // Any other name gets this static fallback: its help holds only the "zev" version line, the
    // settings and an empty "Writes:" section.
    static const Executable unknown{"zev", nullptr, "", 0, nullptr, false};
    return unknown;
}

QString settingsSection()
{
    QString text = QStringLiteral("Settings (environment variables; each default is what a race day uses):\n");
    // Each row takes two lines: "  NAMES = default", then the reason indented by six spaces.
    for (const SettingRow &row : kSettings)
        text += QStringLiteral("  %1 = %2\n      %3\n")
                    .arg(QLatin1String(row.names), QString::fromUtf8(row.defaultValue), QString::fromUtf8(row.why));
    return text;
}

QString writesSection(const Executable &program)
{
    // The label is padded to 14 characters, so "status socket" (13) and "photos" both leave their
    // paths starting in the same column.
    const auto line = [](const char *what, const QString &where) {
        return QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(what).leftJustified(14), QDir::toNativeSeparators(where));
    };
    QString text = QStringLiteral("Writes:\n");
    if (program.places & Photos)
        text += line("photos", picture::photoFolderPath());
    if (program.places & Lock)
        text += line("lock", QDir::temp().filePath(QStringLiteral("zev-tv-<key>.lock"))
                                 + QStringLiteral(" and its socket (one running copy per user)"));
    if (program.places & StatusSocket) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // Shown with "<pid>" literally, since the help does not know which running copy the reader
        // means.
        text += line("status socket", runtime + QStringLiteral("/zev/%1-<pid>").arg(QLatin1String(program.name)));
    }
    if (program.otherWrites)
        text += QStringLiteral("  ") + QString::fromUtf8(program.otherWrites).replace(QLatin1Char('\n'), QLatin1String("\n  "))
            + QLatin1Char('\n');
    return text;
}

void print(const QString &text)
{
    std::fputs(qUtf8Printable(text), stdout);
    // Flushed at once so the text is out before the caller exits or goes on to print more.
    std::fflush(stdout);
}

} // namespace

std::span<const SettingRow> settingRows()
{
    // A view over the static table, valid for the whole run.
    return kSettings;
}

QString versionLine(const QString &name)
{
    return QStringLiteral("%1 %2 (commit %3)").arg(name, projectVersion(), buildCommit());
}

QString helpText(const QString &program)
{
    const Executable &about = executable(program);
    // The version line uses the table's name, so asking for "ZEV - Tempos na TV" prints "tempos-tv
    // …".
    QString text = versionLine(QLatin1String(about.name)) + QLatin1Char('\n') + QString::fromUtf8(about.summary);
    if (about.title)
        text += QString::fromUtf8(kOnAir) + QStringLiteral("\nUsage: %1 [--help | --version]\n").arg(QLatin1String(about.name));
    return text + QLatin1Char('\n') + settingsSection() + QLatin1Char('\n') + writesSection(about);
}

std::optional<int> answerInfoArguments(int argc, char **argv, const QString &program)
{
    // Only the first argument counts: "prog -x --help" starts as usual, and so does a run with no
    // arguments.
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool version = first == "--version";
    const bool help = first == "--help" || first == "-h";
    if (!version && !help)
        return std::nullopt;
    // Paths need an application object, not a display; it holds none of the arguments.
    int own = 1;
    // The application object lives only until this function returns, after the printing.
    const QCoreApplication app(own, argv);
    const Executable &about = executable(program);
    if (version) {
        print(versionLine(QLatin1String(about.name)) + QLatin1Char('\n'));
        return 0;
    }
    print(helpText(program));
    // The blank line separates this help from the options the tool prints once it sees --help in
    // its own arguments.
    if (about.ownOptions) {
        print(QStringLiteral("\n"));
        return std::nullopt;
    }
    return 0;
}

} // namespace zev::text
