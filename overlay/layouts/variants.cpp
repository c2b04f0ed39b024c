#include "variant.h"

namespace zev {

namespace {

QFont verdana()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    return font;
}

const LinkProfile kRunOverlayLink{.greeting = "TVTempos:Conectado", .farewellOnClose = true};

std::span<const ControlSpec> runOverlayLayout()
{
    static const std::vector<ControlSpec> table = layouts::assemble({
        {nullptr, layouts::displayPanels},
        {"pnlTempos", layouts::runPanel},
        {"pnlClass", layouts::classificationPanel},
    });
    return table;
}

} // namespace

const OverlayVariant &temposTvVariant()
{
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Tempos na TV"), .clientSize = {1320, 551}, .clock = true,
                   .defaultFont = verdana(), .layout = runOverlayLayout(), .link = kRunOverlayLink},
        .data = {},
        .artwork = layouts::runOverlayArtwork,
    };
    return variant;
}

// The one-bar and the classification-screen programs still show the run
// overlay's layout; their own layouts and switches come next.
const OverlayVariant &temposTvV3Variant()
{
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Tempos na TV V3"), .clientSize = {1629, 551}, .clock = true,
                   .defaultFont = verdana(), .layout = runOverlayLayout(), .link = kRunOverlayLink},
        .data = {.openAtCreation = true},
        .artwork = layouts::runOverlayArtwork,
        .doubleClickSetsClientHeight = true,
        .doubleClickHeight = 104,
    };
    return variant;
}

const OverlayVariant &classTvVariant()
{
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Class na TV"), .clientSize = {230, 401}, .clock = true,
                   .defaultFont = verdana(), .layout = runOverlayLayout(), .link = kRunOverlayLink},
        .data = {.openAtCreation = true},
        .artwork = layouts::runOverlayArtwork,
    };
    return variant;
}

} // namespace zev
