/*
 * Exposes build-time values from buildinfo.h as strings; nothing is worked out at run time.
 */
#include "core/text/version.h"
#include "buildinfo.h"

namespace zev::text {

QString projectVersion()
{
    return QStringLiteral(ZEV_VERSION);
}

QString buildCommit()
{
    return QStringLiteral(ZEV_COMMIT);
}

QString installedProgramFolder()
{
    return QStringLiteral(ZEV_INSTALL_BINDIR);
}

} // namespace zev::text
