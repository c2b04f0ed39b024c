#pragma once
#include "datamodule.h"
#include "mainwindow.h"

#include <QApplication>
#include <functional>
#include <memory>

namespace zev {

// Hands every failure that escapes an event handler to the program-wide
// failure handler; the event ends there and the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

struct ProgramProfile
{
    QString title;
    bool singleInstance = true;
    DataModuleProfile data;
    std::function<std::unique_ptr<MainWindow>(TDM &, const Settings &)> createMainWindow;
    std::function<void(MainWindow &)> afterMainWindow; // further windows of the program
};

// Start-up: title, data module, single-instance guard, main window with its
// creation handler, then the event loop.
int runProgram(int argc, char **argv, const ProgramProfile &profile);

} // namespace zev
