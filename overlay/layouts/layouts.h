#pragma once
#include "form.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace zev::layouts {

// A picture control and the artwork it draws.
struct ControlArtwork
{
    const char *control;
    QImage (*paint)();
};

// One part of a window's layout and the panel it belongs to (none: the window).
struct LayoutPart
{
    const char *parent;
    std::span<const ControlSpec> controls;
};

// Joins the parts into one table in drawing order, each control under its
// part's panel, so that a variant can rename a panel or swap one part only.
std::vector<ControlSpec> assemble(std::initializer_list<LayoutPart> parts);

// The run overlay of 1320 x 551: the two display panels, the run panel's
// content and the classification panel's content.
extern const std::span<const ControlSpec> displayPanels;
extern const std::span<const ControlSpec> runPanel;
extern const std::span<const ControlSpec> classificationPanel;
extern const std::span<const ControlArtwork> runOverlayArtwork;

} // namespace zev::layouts
