// The run overlay screen: 1320 x 551 on the key colour, at 96 dpi, every
// coordinate relative to the control's panel. Rows are in drawing order.
#include "artwork.h"
#include "layouts.h"

namespace zev::layouts {

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);

constexpr ControlSpec label(const char *name, QRect box, int px, bool bold, Align align, bool autoSize,
                            const char *text)
{
    return {.name = name, .kind = Kind::Label, .geometry = box, .text = text, .fontPx = px, .bold = bold,
            .align = align, .autoSize = autoSize, .colour = kWhite};
}

// Lines of the lane panels: 13 px, growing to the right.
constexpr ControlSpec laneLine(const char *name, QRect box, const char *sample)
{
    return label(name, box, 13, false, Align::Left, true, sample);
}

// Time values: 17 px bold, growing to the left from their right edge.
constexpr ControlSpec timeValue(const char *name, QRect box)
{
    return label(name, box, 17, true, Align::Right, true, "00.000");
}

// Captions on the blue cells of the caption boxes; their texts never change.
constexpr ControlSpec timeCaption(const char *name, QRect box, const char *text)
{
    return label(name, box, 15, false, Align::Right, true, text);
}

constexpr ControlSpec picture(const char *name, QRect box, Fit fit, bool transparent = false)
{
    return {.name = name, .kind = Kind::Picture, .geometry = box, .fit = fit, .transparent = transparent};
}

// Every lamp picture of a lane shares its lane's box, shrunk to fit and keyed on its white.
constexpr QRect kLampBoxA(538, 14, 42, 40);
constexpr QRect kLampBoxB(740, 14, 42, 40);
constexpr ControlSpec lamp(const char *name, QRect box)
{
    return picture(name, box, Fit::Shrink, true);
}

constexpr ControlSpec captionBox(const char *name, int left, int top)
{
    return picture(name, QRect(left, top, 135, 21), Fit::AutoSize);
}

constexpr ControlSpec panel(const char *name, QRect box, bool visible)
{
    return {.name = name, .kind = Kind::Panel, .geometry = box, .visible = visible};
}

// Classification rows: number, name and time labels, fixed size.
constexpr ControlSpec rowNumber(const char *name, int top)
{
    return label(name, QRect(42, top, 30, 19), 15, false, Align::Right, false, "ABC1234");
}
constexpr ControlSpec rowName(const char *name, int top)
{
    return label(name, QRect(78, top, 133, 19), 16, false, Align::Left, false, "PILOTO");
}
constexpr ControlSpec rowTime(const char *name, int top)
{
    return label(name, QRect(223, top, 55, 19), 16, false, Align::Right, false, "0.000");
}

constexpr ControlSpec kDisplayPanels[] = {
    panel("pnlTempos", QRect(0, 0, 1318, 433), true),
    panel("pnlClass", QRect(0, 2, 1320, 519), false),
};

constexpr ControlSpec kRunPanel[] = {
    {.name = "imgFundo", .kind = Kind::Picture, .geometry = {0, 0, 1320, 323}},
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
    label("lblPilotoB", QRect(926, 9, 378, 25), 21, true, Align::Right, false, "PILOTO B (APELIDO)"),
    laneLine("lblVeiculoB", QRect(902, 55, 130, 16), "#000 | VEICULO"),
    laneLine("lblCategB", QRect(1113, 55, 84, 16), "CATEGORIA"),
    label("lblPilotoA", QRect(11, 11, 380, 25), 21, true, Align::Left, false, "PILOTO A (APELIDO)"),
    lamp("imgDesclaA", kLampBoxA),
    lamp("imgQueA", kLampBoxA),
    // Its design place lies outside the window; drawn in lane A's lamp box like its sisters.
    lamp("imgGanhouA", kLampBoxA),
    lamp("imgGanhouB", kLampBoxB),
    lamp("imgQueB", kLampBoxB),
    picture("fotoPilotoA", QRect(424, 7, 89, 96), Fit::Shrink),
    picture("fotoPilotoB", QRect(806, 7, 89, 94), Fit::Shrink),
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
    label("lblHora", QRect(613, 48, 94, 14), 11, false, Align::Center, true, "00/00/00 | 00:00"),
    // Their design texts never go on air: no feed key writes them.
    laneLine("lblNumA", QRect(178, 56, 32, 16), ""),
    laneLine("lblBatA", QRect(384, 56, 16, 16), ""),
    // Windowed controls, above every label and picture: the hidden views
    // under the cover panels and the check box.
    {.name = "mLog", .kind = Kind::Memo, .geometry = {610, 312, 281, 111}, .text = "mLog", .visible = false},
    {.name = "Memo1", .kind = Kind::Memo, .geometry = {898, 294, 297, 115}, .text = "Memo1", .visible = false},
    {.name = "ListBox1", .kind = Kind::List, .geometry = {346, 312, 255, 97}, .visible = false},
    {.name = "mBD", .kind = Kind::Memo, .geometry = {1308, 428, 411, 145}, .text = "mBD", .visible = false},
    {.name = "ListBox2", .kind = Kind::List, .geometry = {98, 456, 255, 97}, .visible = false},
    panel("pnlEscondeA", QRect(144, 118, 207, 195), false),
    panel("pnlEscondeB", QRect(929, 102, 207, 195), false),
    {.name = "ckCameraPos", .kind = Kind::CheckBox, .geometry = {515, 63, 244, 19}, .text = "Camera Pos-Pinherinho "},
};

constexpr ControlSpec kClassificationPanel[] = {
    {.name = "imgFundoClass", .kind = Kind::Picture, .geometry = {0, 0, 1435, 423}},
    label("lblClassCat", QRect(13, 81, 176, 25), 17, true, Align::Left, false, "CATEGORIA"),
    rowNumber("lblClassNum01", 108), rowName("lblClassPil01", 108), rowTime("lblClassTempo01", 103),
    rowNumber("lblClassNum02", 137), rowName("lblClassPil02", 137), rowTime("lblClassTempo02", 132),
    rowNumber("lblClassNum03", 166), rowName("lblClassPil03", 166), rowTime("lblClassTempo03", 162),
    rowNumber("lblClassNum04", 195), rowName("lblClassPil04", 195), rowTime("lblClassTempo04", 191),
    rowNumber("lblClassNum05", 224), rowName("lblClassPil05", 224), rowTime("lblClassTempo05", 221),
    rowNumber("lblClassNum06", 253), rowName("lblClassPil06", 253), rowTime("lblClassTempo06", 250),
    rowNumber("lblClassNum07", 282), rowName("lblClassPil07", 282), rowTime("lblClassTempo07", 280),
    rowNumber("lblClassNum08", 311), rowName("lblClassPil08", 311), rowTime("lblClassTempo08", 309),
    rowNumber("lblClassNum09", 340), rowName("lblClassPil09", 340), rowTime("lblClassTempo09", 339),
    rowNumber("lblClassNum10", 369), rowName("lblClassPil10", 369), rowTime("lblClassTempo10", 369),
};

constexpr ControlArtwork kRunOverlayArtwork[] = {
    {"imgFundo", artwork::runBackground},
    {"imgERT", artwork::captionBoxLeft},     {"imgE60pes", artwork::captionBoxLeft},
    {"imgEParc02", artwork::captionBoxLeft}, {"imgEPista", artwork::captionBoxLeft},
    {"imgEKm", artwork::captionBoxLeft},     {"imgEFim", artwork::captionBoxLeft},
    {"imgDRT", artwork::captionBoxRight},    {"imgD60Pes", artwork::captionBoxRight},
    {"imgDParc02", artwork::captionBoxRight}, {"imgDPista", artwork::captionBoxRight},
    {"imgDKm", artwork::captionBoxRight},    {"imgDFim", artwork::captionBoxRight},
    {"imgPreA", artwork::lampPreStage},      {"imgPreB", artwork::lampPreStage},
    {"imgStageA", artwork::lampStage},       {"imgStageB", artwork::lampStage},
    {"imgStartA", artwork::lampStart},       {"imgStartB", artwork::lampStart},
    {"imgDesclaA", artwork::lampDisqualified}, {"imgDesclaB", artwork::lampDisqualified},
    {"imgGanhouA", artwork::lampWinner},     {"imgGanhouB", artwork::lampWinner},
    {"imgQueA", artwork::lampRedLight},      {"imgQueB", artwork::lampRedLight},
    {"imgFundoClass", artwork::classificationBoard},
};

} // namespace

const std::span<const ControlSpec> displayPanels = kDisplayPanels;
const std::span<const ControlSpec> runPanel = kRunPanel;
const std::span<const ControlSpec> classificationPanel = kClassificationPanel;
const std::span<const ControlArtwork> runOverlayArtwork = kRunOverlayArtwork;

} // namespace zev::layouts
