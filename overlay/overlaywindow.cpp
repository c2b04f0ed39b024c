#include "overlaywindow.h"

#include <ranges>

namespace zev {

namespace {

// Each picture is painted once however many controls draw it.
void paintArtwork(const QWidget *window, const std::vector<std::span<const layouts::ControlArtwork>> &artwork)
{
    QHash<QImage (*)(), QImage> painted;
    for (const layouts::ControlArtwork &picture : artwork | std::views::join) {
        auto it = painted.find(picture.paint);
        if (it == painted.end())
            it = painted.insert(picture.paint, picture.paint());
        control<Picture>(window, QString::fromLatin1(picture.control))->setPicture(*it);
    }
}

// Enabling a running timer leaves its countdown as it is.
void enable(QTimer &timer)
{
    if (!timer.isActive())
        timer.start();
}

} // namespace

OverlayWindow::OverlayWindow(const OverlayVariant &variant, TDM &dm, const Settings &settings)
    : MainWindow(variant.window, dm, settings),
      pnlTempos(ctl(variant.runPanel)),
      pnlClass(ctl("pnlClass")),
      pnlEscondeA(ctl("pnlEscondeA")),
      pnlEscondeB(ctl("pnlEscondeB")),
      ckCameraPos(ctl<QCheckBox>("ckCameraPos")),
      m_variant(variant),
      m_sides{findSideControls(this, Left, variant.captionBoxes), findSideControls(this, Right, variant.captionBoxes)},
      m_classCategory(ctl<Label>("lblClassCat"))
{
    paintArtwork(this, variant.artwork);
    if (auto *unused = findChild<QWidget *>(QStringLiteral("mBD"))) {
        QFont small(QStringLiteral("MS Sans Serif"));
        small.setPixelSize(7);
        unused->setFont(small);
    }
    for (int row = 0; row < int(m_pageRows.size()); ++row) {
        const QString digits = QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0'));
        m_pageRows[size_t(row)] = {control<Label>(this, QStringLiteral("lblClassNum") + digits),
                                   control<Label>(this, QStringLiteral("lblClassPil") + digits),
                                   control<Label>(this, QStringLiteral("lblClassTempo") + digits)};
    }
    if (variant.statusAndPositionWords)
        for (const Lane lane : {LaneA, LaneB})
            m_laneWords[lane] = {control<Label>(this, sideName("lblStatus", ownSide(lane))),
                                 control<Label>(this, sideName("lblPos", ownSide(lane)))};
    m_keys = keyTable();

    auto *background = ctl<Picture>("imgFundo");
    connect(background, &Picture::clicked, this, &OverlayWindow::imgFundoClick);
    connect(background, &Picture::doubleClicked, this, &OverlayWindow::imgFundoDblClick);

    setUpTimer(tmrIntervalo, this, "tmrIntervalo", 60000);
    connect(&tmrIntervalo, &QTimer::timeout, this, &OverlayWindow::tmrIntervaloTimer);
    tmrIntervalo.start(); // until the set-up of the run screen stops it
    setUpTimer(tmrResult, this, "tmrResult", 100);
    connect(&tmrResult, &QTimer::timeout, this, &OverlayWindow::tmrResultTimer);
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
    pnlTempos->show();
    tmrIntervalo.stop();
    pnlEscondeA->hide();
    pnlEscondeB->hide();
    limpadados();
}

// The pages start before the window is first shown, so the run panel never
// shows; without a discovered console the category query is closed and the
// start fails, leaving it to the idle tick.
void OverlayWindow::setUpClassificationScreen()
{
    pnlEscondeA->hide();
    pnlEscondeB->hide();
    limpadados();
    startCarousel();
}

void OverlayWindow::showRunDisplay()
{
    pnlClass->hide();
    pnlTempos->show();
}

void OverlayWindow::showClassification()
{
    pnlTempos->hide();
    pnlClass->show();
}

void OverlayWindow::recordPrelude()
{
    if (m_variant.runPanelShownByRecords)
        showRunDisplay();
    else
        showClassification();
    if (m_variant.carouselFromStart)
        return; // the feed neither stops nor delays the pages
    tmrResult.stop();
    tmrIntervalo.stop();
    tmrIntervalo.start();
}

void OverlayWindow::afterDiscovery()
{
    if (!m_variant.carouselFromStart)
        return;
    enable(tmrIntervalo);
    enable(tmrResult);
}

void OverlayWindow::stopPageTimer()
{
    tmrResult.stop();
}

void OverlayWindow::ApplyTimesCover(const QString &flag, bool visible)
{
    if (m_showTimes != flag)
        return;
    pnlEscondeA->setVisible(visible);
    pnlEscondeB->setVisible(visible);
}

// Covers down for "S", up for "N", untouched while no choice has come.
void OverlayWindow::applyCoverRule()
{
    ApplyTimesCover(QStringLiteral("S"), false);
    ApplyTimesCover(QStringLiteral("N"), true);
}

void OverlayWindow::RevealAndArmIdle(QWidget *control)
{
    control->show();
    armIdle();
}

void OverlayWindow::armIdle()
{
    ApplyTimesCover(QStringLiteral("N"), true);
    enable(tmrIntervalo);
}

void OverlayWindow::showReaction(Side where, const QString &text)
{
    side(where).time(Slot::Reaction).show(text);
}

void OverlayWindow::imgFundoClick()
{
    for (const char *name : {"ckCameraPos", "ListBox2", "Memo1", "ListBox1", "mLog"})
        ctl(name)->hide();
}

void OverlayWindow::imgFundoDblClick()
{
    if (m_variant.doubleClickSetsClientHeight)
        setClientHeight(m_variant.doubleClickHeight);
    else
        setClientHeight(m_variant.doubleClickHeight - (frameGeometry().height() - height()));
    ckCameraPos->hide();
}

} // namespace zev
