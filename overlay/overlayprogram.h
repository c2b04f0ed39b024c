#pragma once
#include "overlay/overlaywindow.h"
#include "core/shell/program.h"

namespace zev::overlay {

// Start-up of one of the run overlay programs, by its name and variant.
inline shell::ProgramProfile overlayProgram(const QString &name, const OverlayVariant &variant)
{
    return {.name = name,
            .title = variant.window.title,
            .singleInstance = true,
            .data = variant.data,
            .createMainWindow = [&variant](data::TDM &dm, const text::Settings &settings) -> std::unique_ptr<shell::MainWindow> {
                return std::make_unique<OverlayWindow>(variant, dm, settings);
            },
            .afterMainWindow = {},
            .displayPanels = {QString::fromLatin1(variant.runPanel), QStringLiteral("pnlClass")}};
}

} // namespace zev::overlay
