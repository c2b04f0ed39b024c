#include "overlaywindow.h"

namespace zev {

namespace {

// Each picture is painted once however many controls draw it.
void paintArtwork(const QWidget *window, std::span<const layouts::ControlArtwork> artwork)
{
    QHash<QImage (*)(), QImage> painted;
    for (const layouts::ControlArtwork &picture : artwork) {
        auto it = painted.find(picture.paint);
        if (it == painted.end())
            it = painted.insert(picture.paint, picture.paint());
        control<Picture>(window, QString::fromLatin1(picture.control))->setPicture(*it);
    }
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
      m_sides{findSideControls(this, Left), findSideControls(this, Right)},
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
    m_keys = keyTable();

    auto *background = ctl<Picture>("imgFundo");
    connect(background, &Picture::clicked, this, &OverlayWindow::imgFundoClick);
    connect(background, &Picture::doubleClicked, this, &OverlayWindow::imgFundoDblClick);

    tmrIntervalo.setObjectName(QStringLiteral("tmrIntervalo"));
    tmrIntervalo.setInterval(60000);
    connect(&tmrIntervalo, &QTimer::timeout, this, &OverlayWindow::tmrIntervaloTimer);
    tmrIntervalo.start(); // until the set-up of the run screen stops it
    tmrResult.setObjectName(QStringLiteral("tmrResult"));
    tmrResult.setInterval(100);
    connect(&tmrResult, &QTimer::timeout, this, &OverlayWindow::tmrResultTimer);
}

void OverlayWindow::FormCreate()
{
    installHandlerAndDiscover();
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

void OverlayWindow::recordPrelude()
{
    pnlClass->hide();
    pnlTempos->show();
    tmrResult.stop();
    tmrIntervalo.stop();
    tmrIntervalo.start();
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
    ApplyTimesCover(QStringLiteral("N"), true);
    tmrIntervalo.start();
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
