#pragma once
#include "widgets.h"

#include <array>

namespace zev {

// Lanes are the console's, sides are the screen's: lane A is shown on the
// left side unless the camera stands beyond the start tree.
enum Lane { LaneA = 0, LaneB = 1 };
enum Side { Left = 0, Right = 1 };

inline Side ownSide(Lane lane) { return Side(int(lane)); }
inline Side otherSide(Side side) { return Side(1 - int(side)); }

// The six time displays of a side, in the order the clearing blanks them.
enum class Slot { Reaction, Sixty, Hundred, Track, Speed, Total };
inline constexpr int kSlots = 6;

// The indicator pictures of a side's lamp box; how they stack is the
// layout's drawing order.
enum class Lamp { PreStage, Stage, Start, Disqualified, RedLight, Winner };
inline constexpr int kLamps = 6;

// A value label with its caption label and caption box; `box` is null in a
// layout without caption boxes.
struct TimeDisplay
{
    Label *value;
    Label *caption;
    Picture *box;

    void show(const QString &text) const;
    void hide() const;
    void blankAndHide() const;
    // What a finished total reveals last: the box, or the caption where there is none.
    QWidget *revealTarget() const { return box ? static_cast<QWidget *>(box) : caption; }
};

// The controls of one side of the run panel, found by name once.
struct SideControls
{
    Label *name;
    Label *vehicle;
    Label *category;
    Picture *photo;
    std::array<TimeDisplay, kSlots> times;
    std::array<Picture *, kLamps> lamps;

    const TimeDisplay &time(Slot slot) const { return times[size_t(slot)]; }
    Picture *lamp(Lamp which) const { return lamps[size_t(which)]; }
    void blankLines() const;
};

SideControls findSideControls(const QWidget *window, Side side, bool withCaptionBoxes);

// The name of a side's control: the stem and A (left) or B (right).
QString sideName(const char *stem, Side side);

} // namespace zev
