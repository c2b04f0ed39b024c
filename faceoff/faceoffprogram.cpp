#include "faceoffprogram.h"
#include "faceoffwindow.h"
#include "round02window.h"

namespace zev {

ProgramProfile telaListaProgram()
{
    return {
        .name = QStringLiteral("tela-lista"),
        .title = faceoffProfile().title,
        .singleInstance = false,
        .data = faceoffData(),
        .createMainWindow = [](TDM &dm, const Settings &settings) -> std::unique_ptr<MainWindow> {
            return std::make_unique<FaceoffWindow>(dm, settings);
        },
        // Owned by the main window, so it goes when the program ends.
        .afterMainWindow = [](MainWindow &main) { new Round02Window(&main); },
        .displayPanels = {QStringLiteral("pnlPilotoA"), QStringLiteral("pnlPilotoB"), QStringLiteral("pnlVersus"),
                          QStringLiteral("pnlLogoEvento")},
    };
}

} // namespace zev
