#include "overlay/variant.h"

namespace zev::overlay {

namespace {

QFont verdana()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    return font;
}

const link::LinkProfile kRunOverlayLink{.greeting = "TVTempos:Conectado", .farewellOnClose = true};

} // namespace

const OverlayVariant &temposTvVariant()
{
    static const std::vector<shell::ControlRow> layout = layouts::assemble({
        {nullptr, layouts::displayPanels},
        {"pnlTempos", layouts::runDisplay},
        {"pnlTempos", layouts::diagnosticViews},
        {"pnlTempos", layouts::runSetUpControls},
        {"pnlClass", layouts::wideClassificationPage},
    });
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Tempos na TV"), .clientSize = {1320, 551}, .clock = true,
                   .defaultFont = verdana(), .layout = layout, .link = kRunOverlayLink},
        .data = {},
        .artwork = {layouts::runBackground, layouts::captionBoxArtwork, layouts::lampArtwork, layouts::wideBoard},
    };
    return variant;
}

// One bar across the top with a status word and a position per lane; the
// classification panel keeps its place under the bar but shows nothing, so
// the idle minutes leave only the key colour on air.
const OverlayVariant &temposTvV3Variant()
{
    static const std::vector<shell::ControlRow> layout = layouts::assemble({
        {nullptr, layouts::barPanels},
        {"pnlTempos", layouts::barDisplay},
        {"pnlTempos", layouts::diagnosticViewsShownAtStart},
        {"pnlTempos", layouts::barSetUpControls},
        {.parent = "pnlClass", .controls = layouts::wideClassificationPage, .hidden = true},
    });
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Tempos na TV V3"), .clientSize = {1629, 551}, .clock = true,
                   .defaultFont = verdana(), .layout = layout, .link = kRunOverlayLink},
        .data = {.openAtCreation = true},
        .artwork = {layouts::barBackground, layouts::lampArtwork, layouts::wideBoard},
        .captionBoxes = false,
        .statusAndPositionWords = true,
        .loadPhotosAtClearing = false,
        .doubleClickSetsClientHeight = true,
        .doubleClickHeight = 104,
    };
    return variant;
}

// A narrow screen of classification pages only: it follows the feed like the
// run overlay, on a run panel that never comes to the front.
const OverlayVariant &classTvVariant()
{
    static const std::vector<shell::ControlRow> layout = layouts::assemble({
        {nullptr, layouts::classScreenPanels},
        {"pnlTempos2", layouts::runDisplay},
        {"pnlTempos2", layouts::diagnosticViews},
        {"pnlTempos2", layouts::runSetUpControls},
        {"pnlClass", layouts::narrowClassificationPage},
    });
    static const OverlayVariant variant{
        .window = {.title = QStringLiteral("ZEV - Class na TV"), .clientSize = {230, 401}, .clock = true,
                   .defaultFont = verdana(), .layout = layout, .link = kRunOverlayLink},
        .data = {.openAtCreation = true},
        .artwork = {layouts::runBackground, layouts::captionBoxArtwork, layouts::lampArtwork, layouts::narrowBoard},
        .runPanel = "pnlTempos2",
        .loadPhotosAtClearing = false,
        .runPanelShownByRecords = false,
        .carouselFromStart = true,
    };
    return variant;
}

} // namespace zev::overlay
