#pragma once
#include "overlay/lanelines.h"
#include "overlay/lanewords.h"
#include "overlay/sides.h"
#include "overlay/starttree.h"
#include "overlay/timescovers.h"

namespace zev::data {
class Dataset;
}

namespace zev::overlay {

// The two lane panels: what the console has told about each lane, the lines
// composed from it, the driver photos from the lanes' vehicle rows, the time
// displays, the covers over them and (in the one-bar layout) the lane words.
// Lane texts are kept as they come and only shown when the panels are
// composed: at the clearing before a run, and at the refill when the lamps go
// off while the camera stands beyond the tree.
class LanePanels
{
public:
    struct Options
    {
        bool captionBoxes;
        bool laneWords;
        bool loadPhotosAtClearing; // else the clearing only writes the files
    };

    LanePanels(const QWidget *window, Options options, StartTree &tree, PerLane<data::Dataset *> vehicleRows);

    const LaneState &lane(Lane which) const { return m_lanes[which]; }
    TimesCovers &covers() { return m_covers; }
    const TimesCovers &covers() const { return m_covers; }
    const LaneWords &words() const { return m_words; }

    void store(Lane lane, QString LaneState::*field, const QString &value) { m_lanes[lane].*field = value; }
    // A new run: names, cars and categories wait for the next pairing.
    void forgetPairing();
    // The pages leave no old reaction time for a later refill.
    void forgetReactionTimes();

    void setReaction(Lane lane, const QString &value);
    void showTime(Lane lane, Slot slot, const QString &value);
    // Returns what a finished total reveals last.
    QWidget *showTotal(Lane lane, const QString &value);

    void limpadados(const QString &photoFolder);
    void refillOwnSides(const QString &photoFolder);

private:
    const SideControls &side(Side which) const { return m_sides[which]; }
    void showReaction(Side where, const QString &text);
    void clearSide(Side which);
    void composeLines(Lane leftLane, const QString &vehicleSeparator);
    void placeClearingPhoto(Lane lane, const QString &folder);
    void loadStoredPhoto(Lane lane, shell::Picture *photo, const QString &folder);

    const Options m_options;
    StartTree &m_tree;
    const PerLane<data::Dataset *> m_vehicleRows;
    PerSide<SideControls> m_sides;
    PerLane<LaneState> m_lanes;
    TimesCovers m_covers;
    LaneWords m_words;
};

} // namespace zev::overlay
