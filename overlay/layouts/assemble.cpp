/*
 * Flattens layout parts into one control table in the order given, filling each control's missing
 * parent from its part.
 */
#include "overlay/layouts/layouts.h"

namespace zev::overlay::layouts {

std::vector<shell::ControlRow> assemble(std::initializer_list<LayoutPart> parts)
{
    std::vector<shell::ControlRow> table;
    for (const LayoutPart &part : parts)
        for (shell::ControlRow control : part.controls) {
            // A parent set in the row itself wins over the part's.
            if (!control.parent)
                control.parent = part.parent;
            if (part.hidden)
                control.visible = false;
            table.push_back(control);
        }
    return table;
}

} // namespace zev::overlay::layouts
