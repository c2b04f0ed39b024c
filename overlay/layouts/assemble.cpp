#include "layouts.h"

namespace zev::layouts {

std::vector<ControlSpec> assemble(std::initializer_list<LayoutPart> parts)
{
    std::vector<ControlSpec> table;
    for (const LayoutPart &part : parts)
        for (ControlSpec spec : part.controls) {
            if (!spec.parent)
                spec.parent = part.parent;
            table.push_back(spec);
        }
    return table;
}

} // namespace zev::layouts
