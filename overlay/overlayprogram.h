#pragma once
#include "overlaywindow.h"
#include "program.h"

namespace zev {

inline int runOverlayProgram(int argc, char **argv, const OverlayVariant &variant)
{
    return runProgram(argc, argv,
                      {.title = variant.window.title,
                       .singleInstance = true,
                       .data = variant.data,
                       .createMainWindow = [&variant](TDM &dm, const Settings &settings) -> std::unique_ptr<MainWindow> {
                           return std::make_unique<OverlayWindow>(variant, dm, settings);
                       },
                       .afterMainWindow = {}});
}

} // namespace zev
