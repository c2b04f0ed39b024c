// The start tree: lamp keys light or put out one picture of a lamp box, on
// the lane's own side, or on the other side while the camera stands beyond
// the tree.
#include "overlaywindow.h"

namespace zev {

namespace {

struct LampKey
{
    const char *key;
    Lane lane;
    Lamp lamp;
    bool lit;
};

constexpr LampKey kLampKeys[] = {
    {"APS-HIGH", LaneA, Lamp::PreStage, true},  {"APS-LOW", LaneA, Lamp::PreStage, false},
    {"e_AA-HIGH", LaneA, Lamp::Stage, true},    {"e_AA-LOW", LaneA, Lamp::Stage, false},
    {"e_AB-HIGH", LaneA, Lamp::RedLight, true}, {"e_AB-LOW", LaneA, Lamp::RedLight, false},
    {"BPS-HIGH", LaneB, Lamp::PreStage, true},  {"BPS-LOW", LaneB, Lamp::PreStage, false},
    {"e_BA-HIGH", LaneB, Lamp::Stage, true},    {"e_BA-LOW", LaneB, Lamp::Stage, false},
    {"e_BB-HIGH", LaneB, Lamp::RedLight, true}, {"e_BB-LOW", LaneB, Lamp::RedLight, false},
    // No key puts a green lamp out: the lamps-off record or the next clearing does.
    {"sA_Verde", LaneA, Lamp::Start, true},     {"sB_Verde", LaneB, Lamp::Start, true},
};

// The order in which the lamps-off record and the clearing put a side's pictures out.
constexpr Lamp kPutOutOrder[] = {Lamp::Disqualified, Lamp::Winner, Lamp::RedLight,
                                 Lamp::PreStage,     Lamp::Stage,  Lamp::Start};

} // namespace

void OverlayWindow::addLampKeys(QHash<QString, KeyHandler> &keys)
{
    for (const LampKey &entry : kLampKeys)
        keys.insert(QString::fromLatin1(entry.key), [this, entry](const QString &) { setLamp(entry.lane, entry.lamp, entry.lit); });
}

void OverlayWindow::setLamp(Lane lane, Lamp lamp, bool lit)
{
    side(sideFor(lane)).lamp(lamp)->setVisible(lit);
}

void OverlayWindow::putOutLamps(Side which)
{
    for (const Lamp lamp : kPutOutOrder)
        side(which).lamp(lamp)->hide();
}

void OverlayWindow::lampsOff()
{
    putOutLamps(Left);
    putOutLamps(Right);
    if (cameraBeyondTree())
        refillOwnSides();
}

} // namespace zev
