#pragma once
#include "core/data/datamodule.h"
#include "core/shell/fillkey.h"
#include "core/shell/mainwindow.h"
#include "core/shell/statusserver.h"

#include <QApplication>
#include <functional>
#include <memory>

namespace zev::shell {

class SingleInstanceGuard;

// Hands every failure that escapes an event handler to the program-wide
// failure handler; the event ends there and the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// What makes one program of the four: the rest of the start-up is shared.
struct ProgramProfile
{
    QString name; // "tempos-tv": its status socket
    QString title;
    bool singleInstance = true;
    data::DataModuleProfile data;
    std::function<std::unique_ptr<MainWindow>(data::TDM &, const text::Settings &)> createMainWindow;
    std::function<void(MainWindow &)> afterMainWindow; // further windows of the program
    QStringList displayPanels; // the panels its status answer names when they are shown
};

// How much of the start-up a screen gets. A program gets all of it; a test,
// or a tool that draws a program's screens, leaves out what belongs to the
// desktop and the crew.
struct StartOptions
{
    bool singleInstance = true;  // the guard against a second copy, where the profile has one
    bool statusServer = true;    // the crew's status socket
    bool creationHandler = true; // else the caller runs FormCreate itself
    bool show = true;            // placed, shown and painted once before the event loop runs
};

// One program started as its entry point starts it, from its profile and
// settings, and everything the start-up made, kept until it goes: the data
// module, the guard against a second copy, the main window (and the windows
// it owns) with its link wired to the data module and the screen, the feed's
// activity and the status socket.
class Program
{
public:
    enum class Outcome { Started, SecondCopy, Failed };

    Program(ProgramProfile profile, text::Settings settings, StartOptions options = {});
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The start-up up to the event loop: data module, guard, main window,
    // status socket, creation handler, further windows, window shown. A
    // failure of the creation handler is logged and ends only the handler;
    // one before its failure handler is in place ends the start (Failed,
    // with failure()). A second copy has shown its message (SecondCopy).
    Outcome start();
    QString failure() const { return m_failure; }

    // The console named instead of discovered (a tool, a benchmark): the
    // reconnect tick stopped, and the database and the screen told of the
    // host as a discovery and its tick would tell them.
    void useConsoleAt(const QString &host);

    const ProgramProfile &profile() const { return m_profile; }
    const text::Settings &settings() const { return m_settings; }
    data::TDM &dm() const { return *m_dm; }
    MainWindow &window() const { return *m_window; }
    const LinkActivity &activity() const { return m_activity; }
    const StatusServer *statusServer() const { return m_status.get(); }
    // The fill and key windows, when the settings ask for that output and the
    // screen is shown.
    FillKeyOutput *output() const { return m_output.get(); }

private:
    void wireLink();
    void openStatus();
    void runCreationHandler();
    void show();

    const ProgramProfile m_profile;
    const text::Settings m_settings;
    const StartOptions m_options;
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<SingleInstanceGuard> m_guard;
    std::unique_ptr<MainWindow> m_window;
    LinkActivity m_activity;
    std::unique_ptr<StatusServer> m_status;
    std::unique_ptr<FillKeyOutput> m_output;
    QString m_failure;
};

// The entry point of each program: --version and --help, then the start-up
// with the settings of the environment, then the event loop.
int runProgram(int argc, char **argv, const ProgramProfile &profile);

} // namespace zev::shell
