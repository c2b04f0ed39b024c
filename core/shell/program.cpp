#include "program.h"
#include "failure.h"
#include "failurehub.h"
#include "singleinstance.h"
#include "typeface.h"

#include <QMessageBox>
#include <QScreen>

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

static void showCentred(QWidget *window)
{
    window->adjustSize();
    if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
}

int runProgram(int argc, char **argv, const ProgramProfile &profile)
{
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
    showCentred(window.get());
    const int code = QApplication::exec();
    window.reset();
    return code;
}

} // namespace zev
