#include "tools/console-sim/privateserver.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

#ifndef ZEV_SOURCE_DIR
#error "ZEV_SOURCE_DIR must name the checkout's folder"
#endif

namespace {

constexpr int kStartTimeoutMs = 120000;

QString serverScript()
{
    return QStringLiteral(ZEV_SOURCE_DIR "/scripts/mariadb.sh");
}

} // namespace

PrivateServer::PrivateServer() = default;

PrivateServer::~PrivateServer()
{
    stop();
}

bool PrivateServer::start()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zev-console-sim-XXXXXX"));
    if (!folder.isValid()) {
        m_error = folder.errorString();
        return false;
    }
    folder.setAutoRemove(false); // the script removes it when it stops the server
    m_folder = folder.path();

    QByteArray output;
    if (!runScript(QStringLiteral("start"), &output)) {
        stop();
        return false;
    }
    const auto match = QRegularExpression(QStringLiteral("ZEV_DB_PORT=(\\d+)")).match(QString::fromLatin1(output));
    m_port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    if (m_port == 0) {
        m_error = QStringLiteral("%1 printed no port").arg(serverScript());
        stop();
        return false;
    }
    return true;
}

void PrivateServer::stop()
{
    if (m_folder.isEmpty())
        return;
    runScript(QStringLiteral("stop"), nullptr);
    QDir().rmdir(m_folder); // left empty when the start failed before the script took it
    m_folder.clear();
    m_port = 0;
}

quint16 PrivateServer::port() const
{
    return m_port;
}

QString PrivateServer::errorString() const
{
    return m_error;
}

bool PrivateServer::runScript(const QString& action, QByteArray* output)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A group of its own: a Ctrl-C in the terminal reaches this tool, which stops the server
    // in order, and not the server halfway through its start.
    script.setChildProcessModifier([] { ::setpgid(0, 0); });
    script.start(QStringLiteral("bash"), {serverScript(), action, m_folder});
    if (!script.waitForFinished(kStartTimeoutMs)) {
        m_error = QStringLiteral("%1 %2: %3").arg(serverScript(), action, script.errorString());
        script.kill();
        script.waitForFinished();
        return false;
    }
    if (output)
        *output = script.readAllStandardOutput();
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        m_error = QStringLiteral("%1 %2 failed (exit code %3)").arg(serverScript(), action).arg(script.exitCode());
        return false;
    }
    return true;
}
