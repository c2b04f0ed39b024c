/*
 * Builds the overlay's main window from a variant: it paints the variant's artwork into its
 * pictures, wires the background's clicks and the carousel's signals, and swaps the run panel and
 * the classification panel. FormCreate picks the start screen. The run screen stops the idle
 * countdown the constructor armed, and the classification screen starts the pages at once.
 * recordPrelude shows the panel the variant chooses and, for run variants only, stops the pages
 * and restarts the countdown.
 */
#include "overlay/overlaywindow.h"

#include <ranges>

namespace zev::overlay {

namespace {

// Each picture is painted once however many controls draw it, in the window's finish.
void paintArtwork(const shell::MainWindow *window,
                  const std::vector<std::span<const layouts::ControlArtwork>> &artwork)
{
    // Keyed by painter, so each distinct painter runs once: the run overlay's twelve lamps need
    // six paints.
    QHash<QImage (*)(artwork::Finish), QImage> painted;
    // join walks the spans in the order the variant lists them.
    for (const layouts::ControlArtwork &picture : artwork | std::views::join) {
        auto it = painted.find(picture.paint);
        if (it == painted.end())
            it = painted.insert(picture.paint, picture.paint(window->finish()));
        shell::control<shell::Picture>(window, QString::fromLatin1(picture.control))->setPicture(*it);
    }
}

LanePanels::Options laneOptions(const OverlayVariant &variant)
{
    return {.captionBoxes = variant.captionBoxes,
            .laneWords = variant.statusAndPositionWords,
            .loadPhotosAtClearing = variant.loadPhotosAtClearing};
}

} // namespace

OverlayWindow::OverlayWindow(const OverlayVariant &variant, data::TDM &dm, const text::Settings &settings)
    : shell::MainWindow(variant.window, dm, settings),
      m_variant(variant),
      m_runPanel(ctl(variant.runPanel)),
      m_classPanel(ctl("pnlClass")),
      m_tree(this),
      m_lanes(this, laneOptions(variant), m_tree, {{&qryDadosPilotoA, &qryDadosPilotoB}}),
      m_carousel(this, dm)
{
    paintArtwork(this, variant.artwork);
    // findChild gives null when no mBD exists, so such a layout just skips the font.
    if (auto *unused = findChild<QWidget *>(QStringLiteral("mBD"))) {
        QFont small(QStringLiteral("MS Sans Serif"));
        small.setPixelSize(7);
        unused->setFont(small);
    }
    m_keys = keyTable();

    auto *background = ctl<shell::Picture>("imgFundo");
    connect(background, &shell::Picture::clicked, this, &OverlayWindow::imgFundoClick);
    connect(background, &shell::Picture::doubleClicked, this, &OverlayWindow::imgFundoDblClick);

    connect(&m_carousel, &Carousel::pagesStarting, this, &OverlayWindow::showClassification);
    connect(&m_carousel, &Carousel::pageCleared, this, [this] { m_lanes.forgetReactionTimes(); });
    m_carousel.armIdleCountdown(); // until the set-up of the run screen stops it
}

void OverlayWindow::FormCreate()
{
    installHandlerAndDiscover();
    if (m_variant.carouselFromStart)
        setUpClassificationScreen();
    else
        setUpRunScreen();
}

void OverlayWindow::setUpRunScreen()
{
    m_runPanel->show();
    m_carousel.stopIdleCountdown();
    m_lanes.covers().takeDown();
    limpadados();
}

// The pages start before the window is first shown, so the run panel never
// shows; without a discovered console the category query is closed and the
// start fails, leaving it to the idle tick.
void OverlayWindow::setUpClassificationScreen()
{
    m_lanes.covers().takeDown();
    limpadados();
    m_carousel.startPages();
}

void OverlayWindow::showRunDisplay()
{
    m_classPanel->hide();
    m_runPanel->show();
}

void OverlayWindow::showClassification()
{
    m_runPanel->hide();
    m_classPanel->show();
}

void OverlayWindow::recordPrelude()
{
    // The classification screen shows its class panel here, so records never bring its run panel
    // forward.
    if (m_variant.runPanelShownByRecords)
        showRunDisplay();
    else
        showClassification();
    if (m_variant.carouselFromStart)
        return; // the feed neither stops nor delays the pages
    m_carousel.stopPages();
    m_carousel.restartIdleCountdown();
}

void OverlayWindow::afterDiscovery()
{
    // Only the classification screen restarts its carousel here, after discovery; run variants
    // return at once.
    if (!m_variant.carouselFromStart)
        return;
    m_carousel.armIdleCountdown();
    m_carousel.resumePages();
}

void OverlayWindow::stopPageTimer()
{
    m_carousel.stopPages();
}

void OverlayWindow::imgFundoClick()
{
    // Hides the set-up check box and the diagnostic views; mBD and the cover panels are left
    // alone.
    for (const char *name : {"ckCameraPos", "ListBox2", "Memo1", "ListBox1", "mLog"})
        ctl(name)->hide();
}

void OverlayWindow::imgFundoDblClick()
{
    // V3 sets the client height to 104, the bar's height, cutting off everything below it.
    // Otherwise the frame's extra height is taken off: with a height of 300 and a frame 30 px
    // taller than the client, the client becomes 270.
    if (m_variant.doubleClickSetsClientHeight)
        setClientHeight(m_variant.doubleClickHeight);
    else
        setClientHeight(m_variant.doubleClickHeight - (frameGeometry().height() - height()));
    ctl("ckCameraPos")->hide();
}

} // namespace zev::overlay
