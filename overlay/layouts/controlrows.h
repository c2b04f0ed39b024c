#pragma once
// Row makers shared by the run overlay's layout tables, so that each table
// reads as the list of its controls and nothing else.
#include "form.h"

namespace zev::layouts::rows {

inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kNearWhite = qRgb(248, 248, 248);

constexpr ControlRow label(const char *name, QRect box, int px, bool bold, Align align, bool autoSize,
                            const char *text, QRgb colour = kWhite)
{
    return {.name = name, .kind = Kind::Label, .geometry = box, .text = text, .fontPx = px, .bold = bold,
            .align = align, .autoSize = autoSize, .colour = colour};
}

constexpr ControlRow hidden(ControlRow control)
{
    control.visible = false;
    return control;
}

// Text that lies on the key colour, not on artwork: drawn without smoothing.
constexpr ControlRow onKeyColour(ControlRow control)
{
    control.onKeyColour = true;
    return control;
}

// Lines of the lane panels: 13 px, growing to the right.
constexpr ControlRow laneLine(const char *name, QRect box, const char *sample)
{
    return label(name, box, 13, false, Align::Left, true, sample);
}

// Captions of the time displays; their texts never change.
constexpr ControlRow timeCaption(const char *name, QRect box, const char *text)
{
    return label(name, box, 15, false, Align::Right, true, text);
}

constexpr ControlRow picture(const char *name, QRect box, Fit fit, bool transparent = false)
{
    return {.name = name, .kind = Kind::Picture, .geometry = box, .fit = fit, .transparent = transparent};
}

// Every lamp picture of a lane shares its lane's box, shrunk to fit and keyed on its white.
constexpr ControlRow lamp(const char *name, QRect box)
{
    return picture(name, box, Fit::Shrink, true);
}

constexpr ControlRow panel(const char *name, QRect box, bool visible)
{
    return {.name = name, .kind = Kind::Panel, .geometry = box, .visible = visible};
}

// It lies on the key colour in every layout.
constexpr ControlRow cameraSideBox(QPoint place)
{
    return {.name = "ckCameraPos", .kind = Kind::CheckBox, .geometry = {place, QSize(244, 19)},
            .text = "Camera Pos-Pinherinho ", .onKeyColour = true};
}

// The two cover panels of the times; they go up and down with the operator's choice.
inline constexpr QSize kCoverSize(207, 195);

} // namespace zev::layouts::rows
