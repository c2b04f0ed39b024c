#pragma once
#include <QString>

namespace zev::text {

// The project's version ("1.0.0") and the commit it was built from ("unknown"
// when built outside a git checkout).
QString projectVersion();
QString buildCommit();

// The folder the package installs the programs into (/usr/bin).
QString installedProgramFolder();

} // namespace zev::text
