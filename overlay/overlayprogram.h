#pragma once
#include "overlaywindow.h"
#include "program.h"

namespace zev {

// Start-up of one of the run overlay programs.
inline ProgramProfile overlayProgram(const OverlayVariant &variant)
{
    return {.title = variant.window.title,
            .singleInstance = true,
            .data = variant.data,
            .createMainWindow = [&variant](TDM &dm, const Settings &settings) -> std::unique_ptr<MainWindow> {
                return std::make_unique<OverlayWindow>(variant, dm, settings);
            },
            .afterMainWindow = {}};
}

} // namespace zev
