/*
 * Describes three window variants, the run overlay, its V3 form and the classification screen,
 * each built once on first call and returned by reference. All three share one control table, the
 * 11 px Verdana default font and one link profile. They differ in title, client size and whether
 * data opens at creation, and V3 adds a double-click that sets the client height.
 */
#include "overlaywindow.h"

namespace zev {

namespace {

QFont verdana()
{
    QFont font(QStringLiteral("Verdana"));
    // Pixel size, not point size, so the text stays 11 px whatever the screen's dpi.
    font.setPixelSize(11);
    return font;
}

// Rows without a parent lie on the window and the rest on pnlTempos; pnlClass is hidden at design,
// so the run panel shows first.
constexpr ControlSpec kTemposTv[] = {
    {.name = "pnlTempos", .kind = Kind::Panel, .geometry = {0, 0, 1318, 433}},
    {.name = "pnlClass", .kind = Kind::Panel, .geometry = {0, 2, 1320, 519}, .visible = false},
    {.name = "imgFundo", .kind = Kind::Picture, .parent = "pnlTempos", .geometry = {0, 0, 1320, 323}},
    {.name = "lblHora", .kind = Kind::Label, .parent = "pnlTempos", .geometry = {613, 48, 94, 14}, .fontPx = 11,
     .align = Align::Center, .autoSize = true},
    {.name = "mLog", .kind = Kind::Memo, .parent = "pnlTempos", .geometry = {610, 312, 281, 111}, .text = "mLog", .visible = false},
    {.name = "Memo1", .kind = Kind::Memo, .parent = "pnlTempos", .geometry = {898, 294, 297, 115}, .text = "Memo1", .visible = false},
    {.name = "ListBox1", .kind = Kind::List, .parent = "pnlTempos", .geometry = {346, 312, 255, 97}, .visible = false},
    {.name = "ListBox2", .kind = Kind::List, .parent = "pnlTempos", .geometry = {98, 456, 255, 97}, .visible = false},
    {.name = "ckCameraPos", .kind = Kind::CheckBox, .parent = "pnlTempos", .geometry = {515, 63, 244, 19},
     .text = "Camera Pos-Pinherinho "},
};

const LinkProfile kRunOverlayLink{.greeting = "TVTempos:Conectado", .farewellOnClose = true};

} // namespace

const OverlayVariant &temposTvVariant()
{
    // A function-local static, so the reference returned stays valid for the whole program.
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Tempos na TV"), .clientSize = {1320, 551}, .clock = true,
                   .defaultFont = verdana(), .layout = kTemposTv, .link = kRunOverlayLink},
    };
    return variant;
}

const OverlayVariant &temposTvV3Variant()
{
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Tempos na TV V3"), .clientSize = {1629, 551}, .clock = true,
                   .defaultFont = verdana(), .layout = kTemposTv, .link = kRunOverlayLink},
        .data = {.openAtCreation = true},
        .doubleClickSetsClientHeight = true,
        .doubleClickHeight = 104,
    };
    return variant;
}

const OverlayVariant &classTvVariant()
{
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Class na TV"), .clientSize = {230, 401}, .clock = true,
                   .defaultFont = verdana(), .layout = kTemposTv, .link = kRunOverlayLink},
        .data = {.openAtCreation = true},
    };
    return variant;
}

} // namespace zev
