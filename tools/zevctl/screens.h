#pragma once
#include "core/shell/form.h"

#include <QString>
#include <optional>

namespace zev::ctl {

// A control of one program's window, as its layout table has it.
struct ScreenControl
{
    QString program;
    const shell::ControlRow *row;
    QRect panel; // the control's panel in the window, cut to the client area
};

// Looks a control up in a program's layout ("tempos-tv", "tempos-tv-v3",
// "class-tv", "tela-lista"); none when the program has no such control or it
// never shows on air (hidden at design).
std::optional<ScreenControl> screenControl(const char *program, const char *name);

// Where a control lies in a program's window as its layout table places it,
// shown or not, whatever it shows; an empty rectangle for no such control.
QRect designRect(const char *program, const char *name);

// How a text fares in a label, drawn as the label draws it.
struct TextFit
{
    int pastCell = 0; // automatic size: pixels beyond the cell of the artwork it sits in
    int cut = 0;      // pixels of text lost at the label's (fixed size) or its panel's edge
    int room = 0;     // the width the text has
};
TextFit fitText(const ScreenControl &label, const QString &text);

} // namespace zev::ctl
