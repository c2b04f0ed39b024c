#include "layouts.h"

namespace zev::layouts {

std::vector<ControlRow> assemble(std::initializer_list<LayoutPart> parts)
{
    std::vector<ControlRow> table;
    for (const LayoutPart &part : parts)
        for (ControlRow control : part.controls) {
            if (!control.parent)
                control.parent = part.parent;
            if (part.hidden)
                control.visible = false;
            table.push_back(control);
        }
    return table;
}

} // namespace zev::layouts
