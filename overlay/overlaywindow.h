#pragma once
#include "lanelines.h"
#include "sides.h"
#include "variant.h"

#include <QCheckBox>
#include <QHash>
#include <array>
#include <functional>

namespace zev {

// The main window of the run overlay programs: the run panel driven by the
// console's feed, and the classification carousel that fills the air while
// the feed is silent. Its behaviour is split by concern: dispatch.cpp (feed
// keys), lanes.cpp (clearing and refill), lamps.cpp (start tree, camera
// side), carousel.cpp (classification pages), lanewords.cpp (status word and
// position of the one-bar layout). The three programs differ only by their
// OverlayVariant.
class OverlayWindow : public MainWindow
{
    Q_OBJECT
public:
    OverlayWindow(const OverlayVariant &variant, TDM &dm, const Settings &settings);

    void FormCreate() override;
    void setUpRunScreen();
    void setUpClassificationScreen();

    // The record loop's side of the feed.
    void recordPrelude() override;
    void dispatch(const QString &key, const QString &value) override;
    void afterDiscovery() override;
    void stopPageTimer() override;

    // Lane panels.
    void limpadados();
    void refillOwnSides();

    // Display routines shared by the keys, the clearing and the refill.
    void ApplyTimesCover(const QString &flag, bool visible);
    void applyCoverRule();
    void RevealAndArmIdle(QWidget *control);
    void armIdle();
    void ShowReactionA(const QString &text) { showReaction(Left, text); }
    void ShowReactionB(const QString &text) { showReaction(Right, text); }

    // Classification carousel.
    void tmrIntervaloTimer();
    void tmrResultTimer();
    void limpadadosClass();
    void startCarousel();

    void imgFundoClick();
    void imgFundoDblClick();

    const LaneState &lane(Lane which) const { return m_lanes[which]; }
    const QString &showTimes() const { return m_showTimes; }
    bool cameraBeyondTree() const { return ckCameraPos->isChecked(); }

    QTimer tmrIntervalo;
    QTimer tmrResult;
    QWidget *const pnlTempos;
    QWidget *const pnlClass;
    QWidget *const pnlEscondeA;
    QWidget *const pnlEscondeB;
    QCheckBox *const ckCameraPos;

private:
    using KeyHandler = std::function<void(const QString &value)>;
    QHash<QString, KeyHandler> keyTable();
    void addLampKeys(QHash<QString, KeyHandler> &keys);
    void addStatusAndPositionKeys(QHash<QString, KeyHandler> &keys);

    void showRunDisplay();
    void showClassification();

    // Where a lane's mirrored items go: the other side while the camera stands beyond the tree.
    Side sideFor(Lane lane) const { return cameraBeyondTree() ? otherSide(ownSide(lane)) : ownSide(lane); }
    const SideControls &side(Side which) const { return m_sides[which]; }

    // Feed keys.
    void newRun();
    void setVehicleCode(Lane lane, const QString &code);
    void setReaction(Lane lane, const QString &value);
    void setStatus(Lane lane, const QString &value);
    void showTime(Lane lane, Slot slot, const QString &value);
    void showTrackTime(Lane lane, const QString &value);
    void showTotal(Lane lane, const QString &value);
    void setLamp(Lane lane, Lamp lamp, bool lit);
    void putOutLamps(Side which);
    void lampsOff();

    void showReaction(Side where, const QString &text);
    void clearSide(Side which);
    void composeLines(Lane leftLane, const QString &vehicleSeparator);
    void placeClearingPhoto(Lane lane, const QString &folder);
    void loadStoredPhoto(Lane lane, Picture *photo, const QString &folder);
    Dataset &vehicleQuery(Lane lane) { return lane == LaneA ? qryDadosPilotoA : qryDadosPilotoB; }
    void showPageRow(int row, const QString &placa, const QString &piloto, double best);

    // The status word and the position of each lane, where the layout has them.
    struct LaneWords
    {
        Label *status = nullptr;
        Label *position = nullptr;
    };
    void blankLaneWords(Label *LaneWords::*which);

    const OverlayVariant &m_variant;
    std::array<SideControls, 2> m_sides;
    std::array<LaneState, 2> m_lanes;
    QString m_showTimes;
    QHash<QString, KeyHandler> m_keys;
    Label *m_classCategory;
    struct PageRow
    {
        Label *number, *name, *time;
    };
    std::array<PageRow, 10> m_pageRows;
    std::array<LaneWords, 2> m_laneWords;
};

} // namespace zev
