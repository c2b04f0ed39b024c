// zevctl: the operator's tool beside the programs.
#include "core/text/commandline.h"
#include "tools/zevctl/commands.h"
#include "core/shell/program.h"

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = zev::text::answerInfoArguments(argc, argv, QStringLiteral("zevctl")))
        return *answered;
    // Fonts and pictures need a GUI application; nothing is shown. The
    // programs' own application, so that a failure in one of their screens'
    // handlers ends there, as on air.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    zev::shell::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zevctl"));
    return zev::ctl::run(QApplication::arguments());
}
