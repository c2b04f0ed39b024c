#pragma once
// A MariaDB server of a suite's own (scripts/mariadb.sh), for faults that
// would disturb the suites sharing the test server: it can be stopped and
// started again on the same port with the same data, as a console's server
// comes back after its PC restarts, or paused and resumed, as a server that
// hangs for a while.
//
//     DatabaseServer server;
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     qputenv("ZEV_DB_PORT", QByteArray::number(server.port())); // TestDatabase and the programs use it
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

class DatabaseServer
{
public:
    DatabaseServer() { m_parent.setAutoRemove(true); }
    ~DatabaseServer()
    {
        if (m_paused)
            resume(); // a stopped process would not see the end the script asks for
        if (!m_folder.isEmpty())
            runScript(QStringLiteral("stop"));
    }
    DatabaseServer(const DatabaseServer &) = delete;
    DatabaseServer &operator=(const DatabaseServer &) = delete;

    bool start()
    {
        if (!m_parent.isValid())
            return fail(QStringLiteral("no temporary folder"));
        m_folder = m_parent.filePath(QStringLiteral("server"));
        const QByteArray output = runScript(QStringLiteral("start"));
        const qsizetype at = output.lastIndexOf("ZEV_DB_PORT=");
        m_port = at < 0 ? 0 : quint16(output.mid(at + 12).trimmed().toUInt());
        if (m_port == 0)
            return fail(QString::fromLocal8Bit(output));
        m_commandLine = commandLine(pid());
        return !m_commandLine.isEmpty() || fail(QStringLiteral("cannot read the server's command line"));
    }

    // The server process ends as on a shutdown; its data stay.
    bool stop()
    {
        const qint64 server = pid();
        if (server <= 0 || ::kill(pid_t(server), SIGTERM) != 0)
            return fail(QStringLiteral("no server to stop"));
        // Ended when its folder in /proc is gone (it is not our child).
        const QString process = QStringLiteral("/proc/%1").arg(server);
        return QTest::qWaitFor([&] { return !QFile::exists(process); }, 30000) || fail(QStringLiteral("the server did not end"));
    }

    // The same server again, on the same port and data; true when it answers.
    bool startAgain()
    {
        const QString program = m_commandLine.first();
        if (!QProcess::startDetached(program, m_commandLine.mid(1)))
            return fail(QStringLiteral("cannot start %1").arg(program));
        const QStringList ping{QStringLiteral("--no-defaults"), QStringLiteral("--user=root"),
                               QStringLiteral("--socket=") + m_folder + QStringLiteral("/sock"),
                               QStringLiteral("--connect-timeout=1"), QStringLiteral("ping")};
        const auto answers = [&] {
            QProcess admin;
            admin.start(QStringLiteral("mariadb-admin"), ping);
            return admin.waitForFinished(5000) && admin.exitStatus() == QProcess::NormalExit && admin.exitCode() == 0;
        };
        return QTest::qWaitFor(answers, 30000)
            || fail(QStringLiteral("the server did not answer again"));
    }

    // The server hangs as on a frozen machine: its connections stay open and
    // take requests, and nothing answers until it is resumed.
    bool pause()
    {
        m_paused = sendSignal(SIGSTOP);
        // The signal stops the threads a moment later; a request sent sooner
        // could still be answered.
        return m_paused
            && (QTest::qWaitFor([&] { return allThreadsStopped(); }, 5000) || fail(QStringLiteral("the server did not stop")));
    }
    bool resume()
    {
        m_paused = false;
        return sendSignal(SIGCONT);
    }

    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

private:
    QByteArray runScript(const QString &action)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"),
                     {TestDatabase::sourceDir() + QStringLiteral("/scripts/mariadb.sh"), action, m_folder});
        script.waitForFinished(120000);
        return script.readAll();
    }

    qint64 pid() const
    {
        QFile file(m_folder + QStringLiteral("/mariadbd.pid"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    static QStringList commandLine(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList words;
        for (const QByteArray &word : file.readAll().split('\0'))
            if (!word.isEmpty())
                words << QString::fromLocal8Bit(word);
        return words;
    }

    bool allThreadsStopped() const
    {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid()));
        const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return !threads.isEmpty() && std::all_of(threads.cbegin(), threads.cend(), [&](const QString &thread) {
            QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
            // "pid (name) state ...": the state follows the name's closing parenthesis.
            const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            const qsizetype close = line.lastIndexOf(')');
            return close > 0 && line.mid(close + 2, 1) == "T";
        });
    }

    bool sendSignal(int number)
    {
        const qint64 server = pid();
        return (server > 0 && ::kill(pid_t(server), number) == 0) || fail(QStringLiteral("no server to signal"));
    }

    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    QTemporaryDir m_parent;
    QString m_folder;
    quint16 m_port = 0;
    QStringList m_commandLine;
    QString m_error;
    bool m_paused = false;
};
