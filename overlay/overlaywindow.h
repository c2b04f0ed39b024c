#pragma once
#include "overlay/carousel.h"
#include "overlay/lanepanels.h"
#include "core/picture/picturefiles.h"
#include "overlay/starttree.h"
#include "overlay/variant.h"

#include <QHash>
#include <functional>

namespace zev::overlay {

// The main window of the run overlay programs. It lays out its parts - the
// start tree, the lane panels and the classification carousel - and owns the
// one table that turns feed records into their effects (dispatch.cpp). The
// run panel is brought by the feed, the classification panel by the carousel.
// The three programs differ only by their OverlayVariant.
class OverlayWindow : public shell::MainWindow
{
    Q_OBJECT
public:
    OverlayWindow(const OverlayVariant &variant, data::TDM &dm, const text::Settings &settings);

    void FormCreate() override;
    void setUpRunScreen();
    void setUpClassificationScreen();

    // The record loop's side of the feed and the link's reports.
    void recordPrelude() override;
    void dispatch(const QString &key, const QString &value) override;
    void afterDiscovery() override;
    void stopPageTimer() override;

    void limpadados() { m_lanes.limpadados(photoFolder()); }

    void imgFundoClick();
    void imgFundoDblClick();

    const StartTree &startTree() const { return m_tree; }
    const LanePanels &lanes() const { return m_lanes; }
    Carousel &carousel() { return m_carousel; }
    const Carousel &carousel() const { return m_carousel; }

private:
    using KeyHandler = std::function<void(const QString &value)>;
    QHash<QString, KeyHandler> keyTable();
    void addLaneWordKeys(QHash<QString, KeyHandler> &keys);

    void showRunDisplay();
    void showClassification();

    // Effects of feed keys that reach more than one part.
    void newRun();
    void setVehicleCode(Lane lane, const QString &code);
    void showTrackTime(Lane lane, const QString &value);
    void showTotal(Lane lane, const QString &value);
    void lampsOff();
    void revealAndArmIdle(QWidget *control);
    void armIdle();

    const OverlayVariant &m_variant;
    QWidget *const m_runPanel;
    QWidget *const m_classPanel;
    StartTree m_tree;
    LanePanels m_lanes;
    Carousel m_carousel;
    QHash<QString, KeyHandler> m_keys;
};

} // namespace zev::overlay
