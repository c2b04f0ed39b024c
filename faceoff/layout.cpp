// The face-off screen's windows as data. Within a panel, later rows are drawn
// over earlier ones.
#include "faceoff/layout.h"

namespace zev::faceoff {

namespace {

using namespace std::chrono_literals;

// Driver-name label: 23 px, bold, centred and wrapping, so a long name goes onto a second line
// within its box.
constexpr shell::ControlRow nameLabel(const char *name, const char *panel, QRect geometry)
{
    return {.name = name, .kind = shell::Kind::Label, .parent = panel, .geometry = geometry, .fontPx = 23, .bold = true,
            .align = shell::Align::Center, .wrap = true};
}

// Vehicle line: like the name label, but 16 px and not bold.
constexpr shell::ControlRow vehicleLabel(const char *name, const char *panel, QRect geometry)
{
    return {.name = name, .kind = shell::Kind::Label, .parent = panel, .geometry = geometry, .fontPx = 16,
            .align = shell::Align::Center, .wrap = true};
}

// The text in the card's top-left corner: one line, as wide as its text.
constexpr shell::ControlRow cornerLabel(const char *name, const char *panel)
{
    // The placeholder shows until the card fill writes the row's EMAIL column here.
    return {.name = name, .kind = shell::Kind::Label, .parent = panel, .geometry = {5, 6, 94, 25}, .text = "POSIÇÃO",
            .fontPx = 21, .autoSize = true};
}

// The frame covers the whole card: 386 wide like each card panel, with that panel's own height
// (620 for A, 601 for B).
constexpr shell::ControlRow cardFrame(const char *name, const char *panel, int height)
{
    return {.name = name, .kind = shell::Kind::Picture, .parent = panel, .geometry = {0, 0, 386, height}};
}

// The car photo's row comes after its card's frame, so the photo is drawn over the frame.
constexpr shell::ControlRow carPhoto(const char *name, const char *panel, QRect geometry)
{
    return {.name = name, .kind = shell::Kind::Picture, .parent = panel, .geometry = geometry, .fit = shell::Fit::Stretch};
}

constexpr shell::ControlRow driverPhoto(const char *name, const char *panel)
{
    return {.name = name, .kind = shell::Kind::Picture, .parent = panel, .geometry = {50, 176, 313, 279}, .fit = shell::Fit::Shrink};
}

constexpr shell::ControlRow hiddenPanel(const char *name, QRect geometry)
{
    // Every card panel sits in Panel1 and starts hidden, so only a reveal brings it into view.
    return {.name = name, .kind = shell::Kind::Panel, .parent = "Panel1", .geometry = geometry, .visible = false};
}

// Panel1 matches the window's 1784x900 client size. In both cards the driver photo's row follows
// the car photo's row, so where they overlap (y 176 to 281) the driver is drawn on top. The logo
// starts 22 px left of its panel, so the panel edge cuts off its left part.
constexpr shell::ControlRow kFaceoff[] = {
    {.name = "Panel1", .kind = shell::Kind::Panel, .geometry = {0, 0, 1784, 900}},

    hiddenPanel("pnlPilotoA", {120, 34, 386, 620}),
    cardFrame("Image2", "pnlPilotoA", 620),
    nameLabel("lblNomeA", "pnlPilotoA", {54, 461, 291, 54}),
    vehicleLabel("lblVeiculoA", "pnlPilotoA", {61, 526, 266, 41}),
    carPhoto("imgCarroA", "pnlPilotoA", {20, 78, 306, 203}),
    cornerLabel("Label1", "pnlPilotoA"),
    driverPhoto("fotoPilotoA", "pnlPilotoA"),

    hiddenPanel("pnlPilotoB", {1279, 35, 386, 601}),
    cardFrame("Image3", "pnlPilotoB", 601),
    carPhoto("imgCarroB", "pnlPilotoB", {20, 80, 306, 201}),
    driverPhoto("fotoPilotoB", "pnlPilotoB"),
    cornerLabel("Label2", "pnlPilotoB"),
    nameLabel("lblNomeB", "pnlPilotoB", {46, 461, 311, 59}),
    vehicleLabel("lblVeiculoB", "pnlPilotoB", {73, 530, 231, 41}),

    hiddenPanel("pnlLogoEvento", {816, 0, 300, 250}),
    {.name = "imgLogoEvento", .kind = shell::Kind::Picture, .parent = "pnlLogoEvento", .geometry = {-22, 22, 200, 200},
     .fit = shell::Fit::Stretch, .transparent = true},

    hiddenPanel("pnlVersus", {768, 576, 260, 321}),
    {.name = "Image4", .kind = shell::Kind::Picture, .parent = "pnlVersus", .geometry = {0, 0, 260, 321}},
    {.name = "Image1", .kind = shell::Kind::Picture, .parent = "pnlVersus", .geometry = {26, 254, 200, 58}},

    // Never shown on air.
    {.name = "mLog", .kind = shell::Kind::Memo, .parent = "Panel1", .geometry = {566, 432, 237, 89}, .text = "mLog", .visible = false},
    {.name = "Memo1", .kind = shell::Kind::Memo, .parent = "Panel1", .geometry = {574, 528, 237, 89}, .text = "Memo1", .visible = false},
    {.name = "ListBox1", .kind = shell::Kind::List, .parent = "Panel1", .geometry = {978, 346, 255, 97}, .visible = false},
    {.name = "ListBox2", .kind = shell::Kind::List, .parent = "Panel1", .geometry = {978, 448, 255, 97}, .visible = false},
    {.name = "btnAtualiza", .kind = shell::Kind::Button, .parent = "Panel1", .geometry = {664, 320, 75, 25},
     .text = "btnAtualiza", .visible = false},
};

// This is the reveal order: logo, card A, versus, card B. Each step holds the thread, so a full
// reveal takes at least 200 + 250 + 200 + 250 = 900 ms.
constexpr RevealStep kRevealSteps[] = {
    {"pnlLogoEvento", Roll::TopDown, 200ms},
    {"pnlPilotoA", Roll::BottomUp, 250ms},
    {"pnlVersus", Roll::FromCentre, 200ms},
    {"pnlPilotoB", Roll::BottomUp, 250ms},
};

// The pairing-list window: a picture covering the whole client area, with the event logo panel
// over its top-left corner. Unlike the face-off panels, this panel is not hidden.
constexpr shell::ControlRow kRound02[] = {
    {.name = "imgLista", .kind = shell::Kind::Picture, .geometry = {QPoint(0, 0), kRound02ClientSize}},
    {.name = "pnlLogoEvento", .kind = shell::Kind::Panel, .geometry = {24, 24, 300, 250}},
    {.name = "imgLogoEvento", .kind = shell::Kind::Picture, .parent = "pnlLogoEvento", .geometry = {48, 16, 200, 200},
     .fit = shell::Fit::Stretch, .transparent = true},
};

QFont msSansSerif()
{
    // Qt substitutes another family when this one is not installed, keeping the 11 px size.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

} // namespace

const shell::WindowProfile &faceoffProfile()
{
    // Built once on the first call and returned by reference, so every caller shares the same
    // profile.
    static const shell::WindowProfile profile{
        .title = QStringLiteral("ZEV - Tela Lista"),
        .clientSize = {1784, 900},
        .fixedSize = false,
        .clock = false,
        .defaultFont = msSansSerif(),
        .layout = kFaceoff,
        .link = {.greeting = "TVPilotos:Conectado", .farewellOnClose = false, .loop = link::RecordLoop::RepeatForBareRecord},
    };
    return profile;
}

data::DataModuleProfile faceoffData()
{
    // Returned by value, so each call gives a fresh profile, unlike faceoffProfile.
    return {.openAtCreation = false, .eventQueryWithLogo = true, .afterScrollChain = false};
}

std::span<const RevealStep> revealSteps()
{
    // The span views a static array, so it stays valid for the whole run.
    return kRevealSteps;
}

std::span<const shell::ControlRow> round02Layout()
{
    return kRound02;
}

} // namespace zev::faceoff
