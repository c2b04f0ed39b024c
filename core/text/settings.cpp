/*
 * Reads the program's settings from environment variables, each falling back to a built-in value
 * when it is unset or unusable. Three helpers do the reading: text takes any set value as it is,
 * number keeps only whole numbers inside a given range, and point parses an "x,y" pair.
 * fromEnvironment gathers their results into one Settings.
 */
#include "core/text/settings.h"
#include "core/picture/picturefiles.h"

#include <QStringList>
#include <QtGlobal>

namespace zev::text {

static QString text(const char *name, const char *fallback)
{
    // A variable that is set but empty still counts as set, so it gives an empty text rather than
    // the fallback.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString::fromUtf8(fallback);
}

static int number(const char *name, int fallback, int lowest, int highest)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // Unset, non-numeric and out-of-range values all give the fallback; for example
    // ZEV_DISCOVERY_PORT=70000 is above 65535 and yields 3334.
    return ok && value >= lowest && value <= highest ? value : fallback;
}

// "x,y" in whole pixels; anything else is no position.
static std::optional<QPoint> point(const char *name)
{
    // An unset variable splits into one empty part, so it fails the size check and means no
    // position.
    const QStringList parts = qEnvironmentVariable(name).split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false, okY = false;
    const QPoint place(parts[0].trimmed().toInt(&okX), parts[1].trimmed().toInt(&okY));
    return okX && okY ? std::optional(place) : std::nullopt;
}

Settings Settings::fromEnvironment()
{
    // Each port is range-checked to at most 65535 before its quint16 cast, so the cast cannot
    // wrap; dbPort is the only one whose range admits 0, which is also its fallback.
    return Settings{
        .discoveryAddress = text("ZEV_DISCOVERY_ADDRESS", "255.255.255.255"),
        .discoveryPort = quint16(number("ZEV_DISCOVERY_PORT", 3334, 1, 65535)),
        .discoveryWaitMs = number("ZEV_DISCOVERY_WAIT_MS", 5000, 1, 600000),
        .feedPort = quint16(number("ZEV_FEED_PORT", 3335, 1, 65535)),
        .reconnectMs = number("ZEV_RECONNECT_MS", 3000, 1, 600000),
        .dbPort = quint16(number("ZEV_DB_PORT", 0, 0, 65535)),
        .dbName = text("ZEV_DB_NAME", "zev"),
        .dbUser = text("ZEV_DB_USER", "zev"),
        .dbPassword = text("ZEV_DB_PASSWORD", "pldoKRT#83f"),
        .windowPosition = point("ZEV_WINDOW_POSITION"),
        .output = qEnvironmentVariable("ZEV_OUTPUT").trimmed() == QLatin1String("fill-key") ? Output::FillKey
                                                                                            : Output::KeyColour,
        .fillPosition = point("ZEV_FILL_POSITION"),
        .keyPosition = point("ZEV_KEY_POSITION"),
        .photoFolder = picture::photoFolderPath(),
    };
}

} // namespace zev::text
