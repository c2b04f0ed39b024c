// The one-bar run overlay: 1629 x 551, the whole run in one bar of two lane
// rows across the top (1632 x 104, its last three columns cut by the window).
// What the bar has no room for lies below it on the key colour, where a
// double-click on the bar cuts it off. Rows are in drawing order.
#include "assets/artwork.h"
#include "overlay/layouts/layouts.h"
#include "overlay/layouts/controlrows.h"

namespace zev::overlay::layouts {

namespace {

using namespace rows;

// Values in the bar's cells: 17 px bold, centred, cut at their cell.
constexpr shell::ControlRow cellText(const char *name, QRect box, const char *sample, QRgb colour = kNearWhite)
{
    return label(name, box, 17, true, shell::Align::Center, false, sample, colour);
}

constexpr shell::ControlRow categoryCell(const char *name, QRect box)
{
    return label(name, box, 13, false, shell::Align::Center, false, "CATEGORIA", kNearWhite);
}

// Below the bar, on the key colour.
constexpr shell::ControlRow keyLine(const char *name, QRect box, const char *sample)
{
    return onKeyColour(laneLine(name, box, sample));
}

constexpr shell::ControlRow keyCaption(const char *name, QRect box, const char *text)
{
    return onKeyColour(timeCaption(name, box, text));
}

constexpr QRect kLampBoxA(190, 26, 32, 32);
constexpr QRect kLampBoxB(190, 62, 32, 32);

// The classification panel stays where the run overlay has it, under the bar's panel.
constexpr shell::ControlRow kBarPanels[] = {
    panel("pnlClass", QRect(0, 2, 1320, 519), false),
    panel("pnlTempos", QRect(0, 0, 1629, 433), true),
};

constexpr shell::ControlRow kBarDisplay[] = {
    picture("imgFundo", QRect(0, 0, 1632, 104), shell::Fit::AutoSize),
    lamp("imgPreA", kLampBoxA),
    lamp("imgStageA", kLampBoxA),
    lamp("imgStartA", kLampBoxA),
    lamp("imgPreB", kLampBoxB),
    lamp("imgStageB", kLampBoxB),
    lamp("imgStartB", kLampBoxB),
    lamp("imgDesclaB", kLampBoxB),
    hidden(keyLine("lblVeiculoA", QRect(226, 144, 43, 16), "#000 | VEICULO")),
    categoryCell("lblCategA", QRect(523, 34, 161, 16)),
    cellText("lblReaA", QRect(725, 32, 60, 20), "00.000", kWhite),
    cellText("lblReaB", QRect(725, 69, 60, 20), "00.000", kWhite),
    cellText("lbl60B", QRect(851, 69, 60, 20), "00.000"),
    cellText("lbl100B", QRect(975, 69, 60, 20), "00.000"),
    cellText("lblTPistaB", QRect(1102, 69, 60, 20), "00.000"),
    cellText("lblVelB", QRect(1228, 69, 60, 20), "000.0"),
    cellText("lblPilotoB", QRect(227, 66, 290, 26), "PILOTO B (APELIDO)"),
    keyLine("lblVeiculoB", QRect(930, 117, 130, 16), "#000 | VEICULO"),
    categoryCell("lblCategB", QRect(523, 71, 161, 16)),
    cellText("lblPilotoA", QRect(227, 31, 290, 22), "PILOTO A (APELIDO)"),
    lamp("imgDesclaA", kLampBoxA),
    lamp("imgQueA", kLampBoxA),
    // Its design place lies outside the window; drawn in lane A's lamp box like its sisters.
    lamp("imgGanhouA", kLampBoxA),
    lamp("imgGanhouB", kLampBoxB),
    lamp("imgQueB", kLampBoxB),
    picture("fotoPilotoA", QRect(298, 181, 89, 96), shell::Fit::Shrink),
    picture("fotoPilotoB", QRect(932, 119, 89, 94), shell::Fit::Shrink),
    cellText("lblTTotalA", QRect(1355, 32, 60, 20), "00.000"),
    cellText("lblVelA", QRect(1228, 32, 60, 20), "000.0"),
    cellText("lblTPistaA", QRect(1102, 32, 60, 20), "00.000"),
    cellText("lbl100A", QRect(975, 32, 60, 20), "00.000"),
    cellText("lbl60A", QRect(851, 32, 60, 20), "00.000"),
    keyCaption("lblERT", QRect(19, 120, 26, 18), "R.T."),
    keyCaption("lblE60Pes", QRect(19, 141, 47, 18), "60 PES"),
    keyCaption("lblEParc02", QRect(19, 162, 40, 18), "100M"),
    keyCaption("lblEPista", QRect(19, 183, 40, 18), "201M"),
    keyCaption("lblEkm", QRect(19, 204, 39, 18), "KM/H"),
    keyCaption("lblEFim", QRect(19, 225, 46, 18), "TOTAL"),
    keyCaption("lblDRT", QRect(1296, 129, 16, 18), "RT"),
    keyCaption("lblD60pes", QRect(1265, 150, 47, 18), "60 PES"),
    keyCaption("lblDParc02", QRect(1272, 171, 40, 18), "100M"),
    keyCaption("lblDPista", QRect(1272, 192, 40, 18), "201M"),
    keyCaption("lblDKm", QRect(1273, 213, 39, 18), "KM/H"),
    keyCaption("lblDFim", QRect(1266, 234, 46, 18), "TOTAL"),
    label("lblHora", QRect(35, 74, 97, 15), 12, false, shell::Align::Center, true, "00/00/00 | 00:00"),
    // Their design texts never go on air: no feed key writes them.
    keyLine("lblNumA", QRect(228, 130, 32, 16), ""),
    keyLine("lblBatA", QRect(206, 130, 16, 16), ""),
    cellText("lblTTotalB", QRect(1354, 69, 60, 20), "00.000"),
    cellText("lblStatusA", QRect(1448, 32, 125, 20), "STATUS"),
    cellText("lblStatusB", QRect(1451, 69, 118, 20), "STATUS"),
    cellText("lblPosA", QRect(1574, 32, 45, 20), "0"),
    cellText("lblPosB", QRect(1574, 68, 45, 20), "0"),
};

// Below the bar: the covers show nothing over key colour, the check box is for setting up.
constexpr shell::ControlRow kBarSetUpControls[] = {
    panel("pnlEscondeA", QRect(QPoint(132, 186), kCoverSize), false),
    panel("pnlEscondeB", QRect(QPoint(1025, 184), kCoverSize), false),
    cameraSideBox(QPoint(175, 109)),
};

constexpr ControlArtwork kBarBackground[] = {{"imgFundo", artwork::v3Bar}};

} // namespace

const std::span<const shell::ControlRow> barPanels = kBarPanels;
const std::span<const shell::ControlRow> barDisplay = kBarDisplay;
const std::span<const shell::ControlRow> barSetUpControls = kBarSetUpControls;
const std::span<const ControlArtwork> barBackground = kBarBackground;

} // namespace zev::overlay::layouts
