#include "layouts.h"

namespace zev::layouts {

std::vector<ControlSpec> assemble(std::initializer_list<LayoutPart> parts)
{
    std::vector<ControlSpec> table;
    for (const LayoutPart &part : parts)
        for (ControlSpec control : part.controls) {
            if (!control.parent)
                control.parent = part.parent;
            table.push_back(control);
        }
    return table;
}

} // namespace zev::layouts
