#include "faceoffwindow.h"
#include "program.h"

int main(int argc, char **argv)
{
    using namespace zev;
    return runProgram(argc, argv,
                      {.title = faceoffProfile().title,
                       .singleInstance = false,
                       .data = faceoffData(),
                       .createMainWindow = [](TDM &dm, const Settings &settings) -> std::unique_ptr<MainWindow> {
                           return std::make_unique<FaceoffWindow>(dm, settings);
                       }});
}
