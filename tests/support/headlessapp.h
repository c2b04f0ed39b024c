#pragma once
#include "core/shell/program.h"

// The application of the suites and benchmarks: ours, so that failures reach
// the handler as on air; headless unless a platform is named, so that a run by
// hand behaves as under CTest; laid out at 96 dpi, as the screens are.
class HeadlessApplication : public zev::shell::Application
{
public:
    HeadlessApplication(int &argc, char **argv) : zev::shell::Application(preferOffscreen(argc), argv)
    {
        setAttribute(Qt::AA_Use96Dpi, true);
    }

private:
    static int &preferOffscreen(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};
