// --version and --help of every program and tool: answered without a display,
// the same settings table as the README, and the places each one writes to.
#include "core/text/commandline.h"
#include "core/text/settings.h"
#include "core/shell/statusserver.h"
#include "tests/testmain.h"
#include "core/text/version.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zev;
using namespace zev::text;

namespace {

// If one of these is missing from ZEV_PROGRAM_DIR, run() returns the default Answer, and its exit
// code of -1 fails the test.
const QStringList kExecutables = {"tempos-tv", "tempos-tv-v3", "class-tv", "tela-lista", "console-sim", "zevctl"};

struct Answer
{
    // Stays -1 when the process timed out, crashed or never started, and no test accepts -1 as
    // success.
    int exitCode = -1;
    QString out;
};

// The executable run as from a console with no display at all.
Answer run(const QString &executable, const QStringList &arguments, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    // With these variables removed, a program that tried to reach a display would find none, so a
    // clean answer shows that the option was handled without one.
    for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZEV_PROGRAM_DIR "/") + executable, arguments);
    // Twenty seconds bounds a hung program; an abnormal exit also counts as no answer, because its
    // exit code means nothing.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The README's settings table, each row's cells without the Markdown quotes.
QList<QStringList> readmeSettingRows()
{
    QFile readme(QStringLiteral(ZEV_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\n## Settings\n"));
    const QString section = text.mid(start, text.indexOf(QLatin1String("\n## "), start + 1) - start);
    QList<QStringList> rows;
    for (QString line : section.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("| `ZEV_")))
            continue;
        line.remove(QLatin1Char('`'));
        // Once the backquotes are gone, each row loses its leading "| " and trailing " |" and is
        // split on " | "; for example, "| ZEV_X | 1 | why |" gives {ZEV_X, 1, why}.
        QStringList cells = line.mid(2, line.size() - 4).split(QLatin1String(" | "));
        rows << cells;
    }
    return rows;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readmeShowsTheSameSettings()
    {
        // Builds the expected table in the README's column order of names, default and reason, so
        // QCOMPARE also checks the row order.
        QList<QStringList> table;
        for (const SettingRow &row : settingRows())
            table << QStringList{QString::fromUtf8(row.names), QString::fromUtf8(row.defaultValue), QString::fromUtf8(row.why)};
        QCOMPARE(readmeSettingRows(), table);
    }

    // The table's defaults are those the programs use when nothing is set.
    void defaultsAreTheSettingsOwn()
    {
        // Clears every ZEV_ variable only while Settings reads the environment, then puts each one
        // back, so that later tests and their child processes still see the caller's settings.
        const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
        for (const QString &name : before.keys())
            if (name.startsWith(QLatin1String("ZEV_")))
                qunsetenv(qPrintable(name));
        const Settings settings = Settings::fromEnvironment();
        for (const QString &name : before.keys())
            if (name.startsWith(QLatin1String("ZEV_")))
                qputenv(qPrintable(name), before.value(name).toUtf8());

        // The keys must equal a row's names cell exactly, including the combined database row,
        // whose default is compared as "name, user".
        const QMap<QString, QString> used = {
            {"ZEV_DISCOVERY_ADDRESS", settings.discoveryAddress},
            {"ZEV_DISCOVERY_PORT", QString::number(settings.discoveryPort)},
            {"ZEV_DISCOVERY_WAIT_MS", QString::number(settings.discoveryWaitMs)},
            {"ZEV_FEED_PORT", QString::number(settings.feedPort)},
            {"ZEV_RECONNECT_MS", QString::number(settings.reconnectMs)},
            {"ZEV_DB_PORT", QString::number(settings.dbPort)},
            {"ZEV_DB_NAME, ZEV_DB_USER", settings.dbName + ", " + settings.dbUser},
        };
        int compared = 0;
        for (const SettingRow &row : settingRows()) {
            if (!used.contains(row.names))
                continue;
            // A default may carry a note in parentheses, and section keeps only the text before "
            // ("; for example, "5000 (note)" becomes "5000".
            QCOMPARE(QString::fromUtf8(row.defaultValue).section(QLatin1String(" ("), 0, 0), used[row.names]);
            ++compared;
        }
        // Fails when a mapped row was renamed or removed: every entry in the map must have matched
        // a row in the table.
        QCOMPARE(compared, used.size());
        QVERIFY(!settings.windowPosition);
        // The help names the password's setting, never the password.
        for (const QString &program : kExecutables)
            QVERIFY(!helpText(program).contains(settings.dbPassword));
    }

    // The build stamps what CMake and git say, or "unknown" outside a checkout.
    void versionAndCommitAreStamped()
    {
        // The version must be three dot-separated numbers such as 1.4.0, and the commit must be 4
        // to 40 lowercase hex digits or the word unknown.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(projectVersion()).hasMatch(), qPrintable(projectVersion()));
        QVERIFY2(QRegularExpression(QStringLiteral("^([0-9a-f]{4,40}|unknown)$")).match(buildCommit()).hasMatch(), qPrintable(buildCommit()));
    }

    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("argument");
        // Six executables times three arguments give eighteen rows.
        for (const QString &executable : kExecutables)
            for (const char *argument : {"--version", "--help", "-h"})
                QTest::addRow("%s %s", qPrintable(executable), argument) << executable << argument;
    }
    void answersWithoutADisplay()
    {
        QFETCH(QString, executable);
        QFETCH(QString, argument);
        const Answer answer = run(executable, {argument});
        QCOMPARE(answer.exitCode, 0);
        // For example, "zevctl 1.2.3 (commit abc1234)". --version prints this line alone, and the
        // help must begin with it.
        const QString version = QStringLiteral("%1 %2 (commit %3)").arg(executable, projectVersion(), buildCommit());
        if (argument == "--version") {
            QCOMPARE(answer.out, version + "\n");
            return;
        }
        QVERIFY2(answer.out.startsWith(version + "\n"), qPrintable(answer.out));
        // Each setting must appear on its own line, indented two spaces, as "names = default".
        for (const SettingRow &row : settingRows())
            QVERIFY2(answer.out.contains(QStringLiteral("  %1 = %2\n").arg(row.names, QString::fromUtf8(row.defaultValue))), row.names);
        QVERIFY(answer.out.contains("\nWrites:\n"));
        QVERIFY2(answer.out.contains("Usage: "), qPrintable(answer.out)); // the tools' own options follow
    }

    // Where a program writes, as it would now: the photo folder named by its
    // setting (and not created by the asking), the lock only where a second
    // copy is refused, the status socket in the runtime folder.
    void helpSaysWhereItWrites_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("lock");
        QTest::addRow("tempos-tv") << "tempos-tv" << true;
        QTest::addRow("class-tv") << "class-tv" << true;
        QTest::addRow("tela-lista: two copies may run") << "tela-lista" << false;
    }
    void helpSaysWhereItWrites()
    {
        QFETCH(QString, program);
        QFETCH(bool, lock);
        // Each row gets a fresh folder for the photo path, the runtime folder and TMPDIR. This
        // makes the lock and socket paths predictable, and the check that the photos folder does
        // not exist cannot see an earlier run.
        QTemporaryDir place;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString photos = place.filePath("site/fotos");
        environment.insert("ZEV_PHOTO_DIR", photos);
        environment.insert("XDG_RUNTIME_DIR", place.path());
        environment.insert("TMPDIR", place.path());
        const Answer answer = run(program, {"--help"}, environment);
        QCOMPARE(answer.exitCode, 0);
        QVERIFY2(answer.out.contains("  photos         " + photos + "\n"), qPrintable(answer.out));
        QVERIFY(!QFile::exists(photos));
        // Compared against the row's flag, so tela-lista must not print a lock line at all.
        QCOMPARE(answer.out.contains("  lock           " + place.filePath("zev-tv-<key>.lock")), lock);
        // StatusServer::folder() is computed in this process with XDG_RUNTIME_DIR pointed at the
        // folder the child got, and the old value is restored straight after.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", place.path().toUtf8());
        const QString socket = shell::StatusServer::folder() + "/" + program + "-<pid>\n";
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY2(answer.out.contains("  status socket  " + socket), qPrintable(answer.out));
    }

    // Only the first argument is looked at: a subcommand's own help stays its own.
    void laterArgumentsAreTheToolsOwn()
    {
        // zevctl must answer "check --help" with the subcommand's own usage line and exit code 0,
        // rather than with the shared help.
        const Answer answer = run("zevctl", {"check", "--help"});
        QCOMPARE(answer.exitCode, 0);
        QVERIFY2(answer.out.startsWith("Usage: zevctl check"), qPrintable(answer.out));
    }
};

ZEV_TEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
