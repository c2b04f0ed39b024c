// The run overlay screen: 1320 x 551 on the key colour, at 96 dpi, every
// coordinate relative to the control's panel. Rows are in drawing order.
#include "assets/artwork.h"
#include "overlay/layouts/layouts.h"
#include "overlay/layouts/controlrows.h"

#include <array>

namespace zev::overlay::layouts {

namespace {

using namespace rows;

// Time values: 17 px bold, growing to the left from their right edge.
constexpr shell::ControlRow timeValue(const char *name, QRect box)
{
    // Every time value shares the sample "00.000" and this style; the lanes differ only in the
    // box, with left edges near 77 for lane A and 1188 for lane B.
    return label(name, box, 17, true, shell::Align::Right, true, "00.000");
}

// A fixed 135 x 21 box at the given corner. Tops step by 21 (76, 97, 118, ...), matching the
// caption labels, so each box lies behind one row of caption and value.
constexpr shell::ControlRow captionBox(const char *name, int left, int top)
{
    return picture(name, QRect(left, top, 135, 21), shell::Fit::AutoSize);
}

// Every lamp of a lane is stacked in that lane's 42 x 40 box: A at x 538 and B at x 740, both 14
// px down.
constexpr QRect kLampBoxA(538, 14, 42, 40);
constexpr QRect kLampBoxB(740, 14, 42, 40);

// Shared by both panel tables, so the run overlay and the classification screen differ here only
// in the run panel's name. The class panel starts 2 px down and runs 519 high, past the run
// panel's 433.
constexpr QRect kRunPanelBox(0, 0, 1318, 433);
constexpr QRect kClassPanelBox(0, 2, 1320, 519);

// The run panel is shown and the class panel hidden at design, so the run screen is what shows
// first.
constexpr shell::ControlRow kDisplayPanels[] = {
    panel("pnlTempos", kRunPanelBox, true),
    panel("pnlClass", kClassPanelBox, false),
};

// The run panel under the name pnlTempos2, which the classification screen's variant gives as its
// run panel so the window finds it by that name.
constexpr shell::ControlRow kClassScreenPanels[] = {
    panel("pnlTempos2", kRunPanelBox, true),
    panel("pnlClass", kClassPanelBox, false),
};

// Because rows draw in order, lane A's Descla, Que and Ganhou lamps come after its Pre, Stage and
// Start lamps and draw above them in the same box. The background is written out rather than
// through picture(), so it keeps ControlRow's default fit.
constexpr shell::ControlRow kRunDisplay[] = {
    {.name = "imgFundo", .kind = shell::Kind::Picture, .geometry = {0, 0, 1320, 323}},
    captionBox("imgDFim", 1178, 181),
    captionBox("imgDKm", 1178, 160),
    captionBox("imgDPista", 1178, 139),
    captionBox("imgDParc02", 1178, 118),
    captionBox("imgD60Pes", 1178, 97),
    captionBox("imgDRT", 1178, 76),
    captionBox("imgERT", 7, 76),
    lamp("imgPreA", kLampBoxA),
    lamp("imgStageA", kLampBoxA),
    lamp("imgStartA", kLampBoxA),
    lamp("imgPreB", kLampBoxB),
    lamp("imgStageB", kLampBoxB),
    lamp("imgStartB", kLampBoxB),
    lamp("imgDesclaB", kLampBoxB),
    laneLine("lblVeiculoA", QRect(10, 56, 43, 16), "#000 | VEICULO"),
    laneLine("lblCategA", QRect(222, 56, 42, 16), "CATEGORIA"),
    timeValue("lblReaA", QRect(77, 77, 60, 20)),
    timeValue("lblReaB", QRect(1188, 76, 60, 20)),
    timeValue("lbl60B", QRect(1188, 97, 60, 20)),
    timeValue("lbl100B", QRect(1188, 118, 60, 20)),
    timeValue("lblTPistaB", QRect(1188, 140, 60, 20)),
    timeValue("lblVelB", QRect(1188, 160, 60, 20)),
    timeValue("lblTTotalB", QRect(1189, 181, 60, 20)),
    label("lblPilotoB", QRect(926, 9, 378, 25), 21, true, shell::Align::Right, false, "PILOTO B (APELIDO)"),
    laneLine("lblVeiculoB", QRect(902, 55, 130, 16), "#000 | VEICULO"),
    laneLine("lblCategB", QRect(1113, 55, 84, 16), "CATEGORIA"),
    label("lblPilotoA", QRect(11, 11, 380, 25), 21, true, shell::Align::Left, false, "PILOTO A (APELIDO)"),
    lamp("imgDesclaA", kLampBoxA),
    lamp("imgQueA", kLampBoxA),
    // Its design place lies outside the window; drawn in lane A's lamp box like its sisters.
    lamp("imgGanhouA", kLampBoxA),
    lamp("imgGanhouB", kLampBoxB),
    lamp("imgQueB", kLampBoxB),
    picture("fotoPilotoA", QRect(424, 7, 89, 96), shell::Fit::Shrink),
    picture("fotoPilotoB", QRect(806, 7, 89, 94), shell::Fit::Shrink),
    captionBox("imgE60pes", 7, 97),
    captionBox("imgEParc02", 7, 118),
    captionBox("imgEPista", 7, 139),
    captionBox("imgEKm", 7, 160),
    captionBox("imgEFim", 7, 181),
    timeValue("lblTTotalA", QRect(77, 182, 60, 20)),
    timeValue("lblVelA", QRect(77, 162, 60, 20)),
    timeValue("lblTPistaA", QRect(77, 139, 60, 20)),
    timeValue("lbl100A", QRect(77, 121, 60, 20)),
    timeValue("lbl60A", QRect(77, 99, 60, 20)),
    timeCaption("lblERT", QRect(11, 76, 26, 18), "R.T."),
    timeCaption("lblE60Pes", QRect(11, 97, 47, 18), "60 PES"),
    timeCaption("lblEParc02", QRect(11, 118, 40, 18), "100M"),
    timeCaption("lblEPista", QRect(11, 139, 40, 18), "201M"),
    timeCaption("lblEkm", QRect(11, 160, 39, 18), "KM/H"),
    timeCaption("lblEFim", QRect(11, 181, 46, 18), "TOTAL"),
    timeCaption("lblDRT", QRect(1292, 77, 16, 18), "RT"),
    timeCaption("lblD60pes", QRect(1261, 98, 47, 18), "60 PES"),
    timeCaption("lblDParc02", QRect(1268, 119, 40, 18), "100M"),
    timeCaption("lblDPista", QRect(1268, 140, 40, 18), "201M"),
    timeCaption("lblDKm", QRect(1269, 161, 39, 18), "KM/H"),
    timeCaption("lblDFim", QRect(1262, 182, 46, 18), "TOTAL"),
    label("lblHora", QRect(613, 48, 94, 14), 11, false, shell::Align::Center, true, "00/00/00 | 00:00"),
    // Their design texts never go on air: no feed key writes them.
    laneLine("lblNumA", QRect(178, 56, 32, 16), ""),
    laneLine("lblBatA", QRect(384, 56, 16, 16), ""),
};

// Windowed controls lie above every label and picture of the run panel: the
// diagnostic views under the cover panels and the check box.
constexpr std::array<shell::ControlRow, 5> views(bool watchedAtStart)
{
    // Only the first three views follow watchedAtStart; mBD and ListBox2 are hidden either way.
    // mBD's box from 1308, 428 and ListBox2's from top 456 lie mostly or wholly outside the 1318 x
    // 433 run panel.
    return {{
        {.name = "mLog", .kind = shell::Kind::Memo, .geometry = {610, 312, 281, 111}, .text = "mLog", .visible = watchedAtStart},
        {.name = "Memo1", .kind = shell::Kind::Memo, .geometry = {898, 294, 297, 115}, .text = "Memo1", .visible = watchedAtStart},
        {.name = "ListBox1", .kind = shell::Kind::List, .geometry = {346, 312, 255, 97}, .visible = watchedAtStart},
        {.name = "mBD", .kind = shell::Kind::Memo, .geometry = {1308, 428, 411, 145}, .text = "mBD", .visible = false},
        {.name = "ListBox2", .kind = shell::Kind::List, .geometry = {98, 456, 255, 97}, .visible = false},
    }};
}
// Both tables are built at compile time. The run overlay and the classification screen use the
// hidden one, and V3 uses the watched one.
constexpr auto kViews = views(false);
constexpr auto kViewsWatched = views(true);

// Both covers are kCoverSize and hidden at design. Their names match the bar's set-up controls, so
// either table fills the same part of a layout.
constexpr shell::ControlRow kRunSetUpControls[] = {
    panel("pnlEscondeA", QRect(QPoint(144, 118), kCoverSize), false),
    panel("pnlEscondeB", QRect(QPoint(929, 102), kCoverSize), false),
    cameraSideBox(QPoint(515, 63)),
};

// Tied to kRunDisplay only by the control name. paintArtwork looks the control up by this string,
// so renaming imgFundo means changing both.
constexpr ControlArtwork kRunBackground[] = {{"imgFundo", artwork::runBackground}};

// Left-column captions use captionBoxLeft and right-column captions use captionBoxRight. Each name
// must match its kRunDisplay row exactly, case included, as imgE60pes does.
constexpr ControlArtwork kCaptionBoxes[] = {
    {"imgERT", artwork::captionBoxLeft},      {"imgE60pes", artwork::captionBoxLeft},
    {"imgEParc02", artwork::captionBoxLeft},  {"imgEPista", artwork::captionBoxLeft},
    {"imgEKm", artwork::captionBoxLeft},      {"imgEFim", artwork::captionBoxLeft},
    {"imgDRT", artwork::captionBoxRight},     {"imgD60Pes", artwork::captionBoxRight},
    {"imgDParc02", artwork::captionBoxRight}, {"imgDPista", artwork::captionBoxRight},
    {"imgDKm", artwork::captionBoxRight},     {"imgDFim", artwork::captionBoxRight},
};

// Both lanes share one painter per lamp kind, so paintArtwork paints six images for these twelve
// controls.
constexpr ControlArtwork kLamps[] = {
    {"imgPreA", artwork::lampPreStage},        {"imgPreB", artwork::lampPreStage},
    {"imgStageA", artwork::lampStage},         {"imgStageB", artwork::lampStage},
    {"imgStartA", artwork::lampStart},         {"imgStartB", artwork::lampStart},
    {"imgDesclaA", artwork::lampDisqualified}, {"imgDesclaB", artwork::lampDisqualified},
    {"imgGanhouA", artwork::lampWinner},       {"imgGanhouB", artwork::lampWinner},
    {"imgQueA", artwork::lampRedLight},        {"imgQueB", artwork::lampRedLight},
};

} // namespace

// The spans view this file's static arrays; assemble() copies their rows into each variant's
// table.
const std::span<const shell::ControlRow> displayPanels = kDisplayPanels;
const std::span<const shell::ControlRow> classScreenPanels = kClassScreenPanels;
const std::span<const shell::ControlRow> runDisplay = kRunDisplay;
const std::span<const shell::ControlRow> runSetUpControls = kRunSetUpControls;
const std::span<const shell::ControlRow> diagnosticViews = kViews;
const std::span<const shell::ControlRow> diagnosticViewsShownAtStart = kViewsWatched;
const std::span<const ControlArtwork> runBackground = kRunBackground;
const std::span<const ControlArtwork> captionBoxArtwork = kCaptionBoxes;
const std::span<const ControlArtwork> lampArtwork = kLamps;

} // namespace zev::overlay::layouts
