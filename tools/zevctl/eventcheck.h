#pragma once
#include "tools/zevctl/report.h"

#include <QString>
#include <optional>

namespace zev::ctl {

struct CheckOptions
{
    QString host;                // empty: discover the console as the programs do
    std::optional<quint16> port; // the database's port; none: ZEV_DB_PORT or the client's default
};

// The pre-flight of the open event: reaches the console's database as the
// programs do, reads it with their queries only, and checks everything the
// four screens will show. Needs a QApplication (fonts, the picture loader).
Report checkEvent(const CheckOptions &options);

} // namespace zev::ctl
