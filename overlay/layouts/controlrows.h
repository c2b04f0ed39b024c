#pragma once
// Row makers shared by the run overlay's layout tables, so that each table
// reads as the list of its controls and nothing else.
#include "core/shell/form.h"

namespace zev::overlay::layouts::rows {

inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kNearWhite = qRgb(248, 248, 248);

constexpr shell::ControlRow label(const char *name, QRect box, int px, bool bold, shell::Align align, bool autoSize,
                            const char *text, QRgb colour = kWhite)
{
    return {.name = name, .kind = shell::Kind::Label, .geometry = box, .text = text, .fontPx = px, .bold = bold,
            .align = align, .autoSize = autoSize, .colour = colour};
}

constexpr shell::ControlRow hidden(shell::ControlRow control)
{
    control.visible = false;
    return control;
}

// Text that lies on the key colour, not on artwork: drawn without smoothing.
constexpr shell::ControlRow onKeyColour(shell::ControlRow control)
{
    control.onKeyColour = true;
    return control;
}

// Lines of the lane panels: 13 px, growing to the right.
constexpr shell::ControlRow laneLine(const char *name, QRect box, const char *sample)
{
    return label(name, box, 13, false, shell::Align::Left, true, sample);
}

// Captions of the time displays; their texts never change.
constexpr shell::ControlRow timeCaption(const char *name, QRect box, const char *text)
{
    return label(name, box, 15, false, shell::Align::Right, true, text);
}

constexpr shell::ControlRow picture(const char *name, QRect box, shell::Fit fit, bool transparent = false)
{
    return {.name = name, .kind = shell::Kind::Picture, .geometry = box, .fit = fit, .transparent = transparent};
}

// Every lamp picture of a lane shares its lane's box, shrunk to fit and keyed on its white.
constexpr shell::ControlRow lamp(const char *name, QRect box)
{
    return picture(name, box, shell::Fit::Shrink, true);
}

constexpr shell::ControlRow panel(const char *name, QRect box, bool visible)
{
    return {.name = name, .kind = shell::Kind::Panel, .geometry = box, .visible = visible};
}

// It lies on the key colour in every layout.
constexpr shell::ControlRow cameraSideBox(QPoint place)
{
    return {.name = "ckCameraPos", .kind = shell::Kind::CheckBox, .geometry = {place, QSize(244, 19)},
            .text = "Camera Pos-Pinherinho ", .onKeyColour = true};
}

// The two cover panels of the times; they go up and down with the operator's choice.
inline constexpr QSize kCoverSize(207, 195);

} // namespace zev::overlay::layouts::rows
