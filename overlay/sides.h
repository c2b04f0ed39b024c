#pragma once
#include "core/shell/widgets.h"

#include <array>

namespace zev::overlay {

// Lanes are the console's, sides are the screen's: lane A is shown on the
// left side unless the camera stands beyond the start tree.
enum class Lane { A, B };
enum class Side { Left, Right };

inline constexpr Lane kBothLanes[] = {Lane::A, Lane::B};
inline constexpr Side kBothSides[] = {Side::Left, Side::Right};

inline Side ownSide(Lane lane) { return lane == Lane::A ? Side::Left : Side::Right; }
inline Side otherSide(Side side) { return side == Side::Left ? Side::Right : Side::Left; }
inline Lane otherLane(Lane lane) { return lane == Lane::A ? Lane::B : Lane::A; }

// One item per lane or per side, indexed by the enum itself.
template <typename Key, typename Item>
struct PerTwo
{
    std::array<Item, 2> items{};

    Item &operator[](Key key) { return items[size_t(key)]; }
    const Item &operator[](Key key) const { return items[size_t(key)]; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
};

template <typename Item>
using PerLane = PerTwo<Lane, Item>;
template <typename Item>
using PerSide = PerTwo<Side, Item>;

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
    shell::Label *value;
    shell::Label *caption;
    shell::Picture *box;

    void show(const QString &text) const;
    void hide() const;
    void blankAndHide() const;
    // What a finished total reveals last: the box, or the caption where there is none.
    QWidget *revealTarget() const { return box ? static_cast<QWidget *>(box) : caption; }
};

// The lines, photo and time displays of one side of the run panel, found by name once.
struct SideControls
{
    shell::Label *name;
    shell::Label *vehicle;
    shell::Label *category;
    shell::Picture *photo;
    std::array<TimeDisplay, kSlots> times;

    const TimeDisplay &time(Slot slot) const { return times[size_t(slot)]; }
    void blankLines() const;
};

SideControls findSideControls(const QWidget *window, Side side, bool withCaptionBoxes);

// The name of a side's control: the stem and A (left) or B (right).
QString sideName(const char *stem, Side side);

} // namespace zev::overlay
