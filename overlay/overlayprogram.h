#pragma once
#include "overlaywindow.h"
#include "program.h"

namespace zev {

// Start-up of one of the run overlay programs, by its name and variant.
inline ProgramProfile overlayProgram(const QString &name, const OverlayVariant &variant)
{
    return {.name = name,
            .title = variant.window.title,
            .singleInstance = true,
            .data = variant.data,
            .createMainWindow = [&variant](TDM &dm, const Settings &settings) -> std::unique_ptr<MainWindow> {
                return std::make_unique<OverlayWindow>(variant, dm, settings);
            },
            .afterMainWindow = {},
            .displayPanels = {QString::fromLatin1(variant.runPanel), QStringLiteral("pnlClass")}};
}

} // namespace zev
