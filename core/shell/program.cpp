#include "program.h"
#include "commandline.h"
#include "failure.h"
#include "failurehub.h"
#include "singleinstance.h"
#include "typeface.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace zev {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure &failure) {
        reportFailure(failure.message());
    } catch (const std::exception &failure) {
        reportFailure(QString::fromLocal8Bit(failure.what()));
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

int runProgram(int argc, char **argv, const ProgramProfile &profile)
{
    if (const std::optional<int> answered = answerInfoArguments(argc, argv, profile.title))
        return *answered;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        fprintf(stderr, "No display: run it on an X display, for example: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    Application app(argc, argv);
    QApplication::setApplicationName(profile.title);
    QApplication::setApplicationDisplayName(QString());
    ensureTypeface();
    const Settings settings = Settings::fromEnvironment();

    std::unique_ptr<TDM> dm;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<SingleInstanceGuard> guard;
    try {
        dm = std::make_unique<TDM>(profile.data, settings);
        if (profile.singleInstance) {
            guard = std::make_unique<SingleInstanceGuard>(profile.title);
            if (!guard->isFirst()) {
                refuseSecondCopy(profile.title, *guard);
                return 0;
            }
        }
        window = profile.createMainWindow(*dm, settings);
        if (guard)
            QObject::connect(guard.get(), &SingleInstanceGuard::raiseRequested, window.get(),
                             [w = window.get()] { bringToFront(w); });
        try {
            window->FormCreate();
        } catch (const Failure &failure) {
            if (!hasFailureHandler())
                throw;
            reportFailure(failure.message());
        }
        if (profile.afterMainWindow)
            profile.afterMainWindow(*window);
    } catch (const std::exception &failure) {
        // Before the main window's handler is in place a failure ends the program.
        QMessageBox::critical(nullptr, profile.title, QString::fromUtf8(failure.what()));
        return 1;
    }
    showPlaced(window.get(), settings.windowPosition);
    paintOnceExposed(window.get());
    const int code = QApplication::exec();
    window.reset();
    return code;
}

} // namespace zev
