#pragma once
#include "core/shell/form.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace zev::overlay::layouts {

// A picture control and the artwork it draws, painted in the window's finish.
struct ControlArtwork
{
    const char *control;
    QImage (*paint)(artwork::Finish);
};

// One part of a window's layout and the panel it belongs to (none: the window).
struct LayoutPart
{
    const char *parent;
    std::span<const shell::ControlRow> controls;
    bool hidden = false; // every control of the part hidden at design
};

// Joins the parts into one table in drawing order, each control under its
// part's panel, so that a program can rename a panel or swap one part only.
std::vector<shell::ControlRow> assemble(std::initializer_list<LayoutPart> parts);

// The run overlay of 1320 x 551: its two display panels (with the run panel
// under either of its names), the run panel's labels and pictures, its
// windowed controls, and the artwork they draw.
extern const std::span<const shell::ControlRow> displayPanels;
extern const std::span<const shell::ControlRow> classScreenPanels; // the run panel named pnlTempos2
extern const std::span<const shell::ControlRow> runDisplay;
extern const std::span<const shell::ControlRow> runSetUpControls; // cover panels and camera box
extern const std::span<const ControlArtwork> runBackground;
extern const std::span<const ControlArtwork> captionBoxArtwork;
extern const std::span<const ControlArtwork> lampArtwork;

// The diagnostic views of the run panel, hidden, or with the three that the
// operator watches while setting up shown at start.
extern const std::span<const shell::ControlRow> diagnosticViews;
extern const std::span<const shell::ControlRow> diagnosticViewsShownAtStart;

// The classification page: the wide board of the run overlay, and the narrow
// one of the classification screen (number and name columns only).
extern const std::span<const shell::ControlRow> wideClassificationPage;
extern const std::span<const shell::ControlRow> narrowClassificationPage;
extern const std::span<const ControlArtwork> wideBoard;
extern const std::span<const ControlArtwork> narrowBoard;

// The one-bar run overlay of 1629 x 551: the classification panel under the
// run panel, the bar with its two lane rows, its windowed controls.
extern const std::span<const shell::ControlRow> barPanels;
extern const std::span<const shell::ControlRow> barDisplay;
extern const std::span<const shell::ControlRow> barSetUpControls;
extern const std::span<const ControlArtwork> barBackground;

} // namespace zev::overlay::layouts
