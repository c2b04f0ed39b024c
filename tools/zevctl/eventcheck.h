#pragma once
#include "tools/zevctl/console.h"
#include "tools/zevctl/report.h"

namespace zev::ctl {

using CheckOptions = ConsoleOptions;

// The pre-flight of the open event: reaches the console's database as the
// programs do, reads it with their queries only, and checks everything the
// four screens will show. Needs a QApplication (fonts, the picture loader).
Report checkEvent(const CheckOptions &options);

} // namespace zev::ctl
