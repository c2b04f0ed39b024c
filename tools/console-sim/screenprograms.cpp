/*
 * Starts the screen programs as child processes sharing one environment, and ends them together.
 * start() reads an optional window placement, launches the program, logs its start, failure and
 * end, and keeps it in m_programs. stopAll() asks every running program to terminate, then waits
 * for each in turn, kills those that outlast the grace and deletes them all; the destructor calls
 * it.
 */
#include "tools/console-sim/screenprograms.h"

#include "tools/console-sim/eventlog.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

namespace {

// Per program: the waits run one after another, but every program has already been asked to end by
// then.
constexpr int kGraceMs = 5000;

} // namespace

ScreenPrograms::ScreenPrograms(const QProcessEnvironment& environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
{
}

ScreenPrograms::~ScreenPrograms()
{
    stopAll();
}

void ScreenPrograms::start(const QString& run)
{
    // "PROGRAM@X,Y" places the program's window at X,Y, so that a demo can show several side by side.
    static const QRegularExpression placed(QStringLiteral("^(.+)@(-?\\d+,-?\\d+)$"));
    // The greedy first group makes the last "@" the split: "tela@100,-20" starts "tela" with
    // ZEV_WINDOW_POSITION set to 100,-20.
    const QRegularExpressionMatch match = placed.match(run);
    const QString program = match.hasMatch() ? match.captured(1) : run;
    QProcessEnvironment environment = m_environment;
    if (match.hasMatch())
        environment.insert(QStringLiteral("ZEV_WINDOW_POSITION"), match.captured(2));

    auto* process = new QProcess(this);
    const QString name = QFileInfo(program).fileName();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Should this tool die without tidying up, its programs go with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(process, &QProcess::finished, this, [name](int code, QProcess::ExitStatus status) {
        logEvent(status == QProcess::NormalExit ? QStringLiteral("%1 ended with exit code %2").arg(name).arg(code)
                                                : QStringLiteral("%1 ended by a signal").arg(name));
    });
    connect(process, &QProcess::errorOccurred, this, [name, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            logEvent(QStringLiteral("%1 did not start: %2").arg(name, process->errorString()));
    });
    process->start(program, {});
    if (process->waitForStarted())
        logEvent(QStringLiteral("started %1 (pid %2)").arg(name).arg(process->processId()));
    // Kept even when it failed to start, so stopAll() still deletes it.
    m_programs.append(process);
}

void ScreenPrograms::stopAll()
{
    // All are asked first, so they shut down in parallel rather than one grace period after
    // another.
    for (QProcess* process : std::as_const(m_programs)) {
        if (process->state() != QProcess::NotRunning)
            process->terminate();
    }
    for (QProcess* process : std::as_const(m_programs)) {
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(kGraceMs)) {
            process->kill();
            process->waitForFinished();
        }
    }
    qDeleteAll(m_programs);
    m_programs.clear();
}
