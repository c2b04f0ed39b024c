#pragma once
#include <QStringList>

namespace zev::ctl {

// `zevctl` itself: picks the subcommand named by the first argument and runs
// it with the rest. Returns the process's exit code.
int run(const QStringList &arguments);

} // namespace zev::ctl
