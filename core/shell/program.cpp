#include "core/shell/program.h"
#include "core/text/commandline.h"
#include "core/text/failure.h"
#include "core/text/failurehub.h"
#include "core/shell/singleinstance.h"
#include "assets/typeface.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace zev::shell {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const text::Failure &failure) {
        text::reportFailure(failure.message());
    } catch (const std::exception &failure) {
        text::reportFailure(QString::fromLocal8Bit(failure.what()));
    }
    return false;
}

// Centred on the screen, as on air; the demo may place it instead.
static void showPlaced(QWidget *window, std::optional<QPoint> place)
{
    window->adjustSize();
    if (place) {
        window->move(*place);
    } else if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
}

// A mapped window shows what lay under it until its first paint, which comes
// with the window system's expose event. Until then the window thread handles
// nothing but window-system events, so that no timer tick (the reconnect
// tick's discovery holds the thread for seconds) or feed data comes first.
static void paintOnceExposed(QWidget *window)
{
    constexpr QEventLoop::ProcessEventsFlags kWindowEventsOnly =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    constexpr int kExposeWaitMs = 2000; // a window system that never exposes it must not stop the start
    const QWindow *handle = window->windowHandle();
    const QDeadlineTimer deadline(kExposeWaitMs);
    while (handle && !handle->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(kWindowEventsOnly);
        QThread::msleep(1);
    }
}

Program::Program(ProgramProfile profile, text::Settings settings, StartOptions options)
    : m_profile(std::move(profile)), m_settings(std::move(settings)), m_options(options)
{
}

Program::~Program() = default;

Program::Outcome Program::start()
{
    artwork::ensureTypeface(); // every screen draws with the on-air face, whoever starts it
    try {
        m_dm = std::make_unique<data::TDM>(m_profile.data, m_settings);
        if (m_profile.singleInstance && m_options.singleInstance) {
            m_guard = std::make_unique<SingleInstanceGuard>(m_profile.title);
            if (!m_guard->isFirst()) {
                refuseSecondCopy(m_profile.title, *m_guard);
                return Outcome::SecondCopy;
            }
        }
        m_window = m_profile.createMainWindow(*m_dm, m_settings);
        wireLink();
        if (m_guard)
            QObject::connect(m_guard.get(), &SingleInstanceGuard::raiseRequested, m_window.get(),
                             [w = m_window.get()] { bringToFront(w); });
        if (m_options.statusServer)
            openStatus();
        if (m_options.creationHandler)
            runCreationHandler();
        if (m_profile.afterMainWindow)
            m_profile.afterMainWindow(*m_window);
    } catch (const std::exception &failure) {
        // Before the main window's handler is in place a failure ends the program.
        m_failure = QString::fromUtf8(failure.what());
        return Outcome::Failed;
    }
    if (m_options.show)
        show();
    return Outcome::Started;
}

void Program::show()
{
    if (m_settings.output == text::Output::KeyColour) {
        showPlaced(m_window.get(), m_settings.windowPosition);
        paintOnceExposed(m_window.get());
        return;
    }
    m_output = std::make_unique<FillKeyOutput>(*m_window, m_settings.fillPosition, m_settings.keyPosition);
    m_output->show();
    paintOnceExposed(&m_output->fillWindow());
    paintOnceExposed(&m_output->keyWindow());
    if (m_guard)
        QObject::connect(m_guard.get(), &SingleInstanceGuard::raiseRequested, m_window.get(), [this] {
            bringToFront(&m_output->fillWindow());
            bringToFront(&m_output->keyWindow());
        });
}

// What discovery and the reconnect tick mean to this program: discovery
// re-points the database before the screen hears of it, so a database that
// cannot be reached ends the discovery there.
void Program::wireLink()
{
    link::FeedLink &link = m_window->link;
    MainWindow *screen = m_window.get();
    data::TDM *dm = m_dm.get();
    link.wire(&link::FeedLink::discovered, screen, [dm](const QString &host) { dm->pointAt(host); });
    link.wire(&link::FeedLink::discovered, screen, [screen](const QString &) { screen->afterDiscovery(); });
    link.wire(&link::FeedLink::reconnectTickStarted, screen, [screen] { screen->stopPageTimer(); });
    link.wire(&link::FeedLink::reconnectTickEnded, screen, [screen] { screen->afterReconnectTick(); });
    m_activity.follow(&link.S_Cliente);
    link.wire(&link::FeedLink::recordArrived, &m_activity, [this] { m_activity.record(); });
}

void Program::useConsoleAt(const QString &host)
{
    m_window->link.TimerErro.stop();
    m_dm->pointAt(host);
    m_window->afterDiscovery();
    m_window->afterReconnectTick();
}

// Open before the creation handler, so that the crew sees a program busy
// with its first discovery rather than none at all. A socket that cannot be
// had leaves the program on air without it.
void Program::openStatus()
{
    m_status = std::make_unique<StatusServer>(m_profile.name, m_settings.dbPassword, [this] {
        return snapshotOf(*m_window, m_activity, m_profile.displayPanels);
    });
    if (!m_status->listen())
        qWarning("%s: no status socket: %s", qPrintable(m_profile.name), qPrintable(m_status->errorString()));
}

void Program::runCreationHandler()
{
    try {
        m_window->FormCreate();
    } catch (const text::Failure &failure) {
        if (!text::hasFailureHandler())
            throw;
        text::reportFailure(failure.message());
    }
}

int runProgram(int argc, char **argv, const ProgramProfile &profile)
{
    if (const std::optional<int> answered = text::answerInfoArguments(argc, argv, profile.title))
        return *answered;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        fprintf(stderr, "No display: run it on an X display, for example: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    Application app(argc, argv);
    QApplication::setApplicationName(profile.title);
    QApplication::setApplicationDisplayName(QString());

    Program program(profile, text::Settings::fromEnvironment());
    switch (program.start()) {
    case Program::Outcome::SecondCopy:
        return 0;
    case Program::Outcome::Failed:
        QMessageBox::critical(nullptr, profile.title, program.failure());
        return 1;
    case Program::Outcome::Started:
        break;
    }
    return QApplication::exec();
}

} // namespace zev::shell
