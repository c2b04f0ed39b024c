/*
 * Describes tela-lista to the shell. It reuses the face-off window's title and data switches,
 * builds a FaceoffWindow as the main window, then builds the pairing-list window, and names four
 * panels as its display panels.
 */
#include "faceoff/faceoffprogram.h"
#include "faceoff/faceoffwindow.h"
#include "faceoff/round02window.h"

namespace zev::faceoff {

shell::ProgramProfile telaListaProgram()
{
    return {
        .name = QStringLiteral("tela-lista"),
        .title = faceoffProfile().title,
        .singleInstance = false,
        .data = faceoffData(),
        .createMainWindow = [](data::TDM &dm, const text::Settings &settings) -> std::unique_ptr<shell::MainWindow> {
            // Each call builds a new window, which the shell receives through the unique_ptr.
            return std::make_unique<FaceoffWindow>(dm, settings);
        },
        // Owned by the main window, so it goes when the program ends.
        .afterMainWindow = [](shell::MainWindow &main) { new Round02Window(&main); },
        .displayPanels = {QStringLiteral("pnlPilotoA"), QStringLiteral("pnlPilotoB"), QStringLiteral("pnlVersus"),
                          QStringLiteral("pnlLogoEvento")},
    };
}

} // namespace zev::faceoff
