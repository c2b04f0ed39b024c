#pragma once
#include <QPoint>
#include <QString>

#include <optional>

namespace zev::text {

// What a program puts on screen for the mixer.
enum class Output {
    KeyColour, // one window on the key colour, which the mixer's chroma key removes
    FillKey,   // two windows for a keyer's fill and key inputs: the picture over black, its opacity as grey
};

// Built-in constants of the system, each overridable from the environment so
// that tests and the demo can run on loopback with their own ports.
struct Settings
{
    QString discoveryAddress;   // ZEV_DISCOVERY_ADDRESS
    quint16 discoveryPort;      // ZEV_DISCOVERY_PORT
    int discoveryWaitMs;        // ZEV_DISCOVERY_WAIT_MS
    quint16 feedPort;           // ZEV_FEED_PORT
    int reconnectMs;            // ZEV_RECONNECT_MS
    quint16 dbPort;             // ZEV_DB_PORT (0: the client library's default)
    QString dbName;             // ZEV_DB_NAME
    QString dbUser;             // ZEV_DB_USER
    QString dbPassword;         // ZEV_DB_PASSWORD
    // ZEV_WINDOW_POSITION "x,y": only the demo sets it, to lay several
    // programs side by side; on air the window opens centred.
    std::optional<QPoint> windowPosition;
    // ZEV_OUTPUT "key-colour" (and anything else) or "fill-key"; with the
    // latter, ZEV_FILL_POSITION and ZEV_KEY_POSITION "x,y" place the two
    // windows (unset: the fill window centred, the key window beside it).
    Output output;
    std::optional<QPoint> fillPosition;
    std::optional<QPoint> keyPosition;
    // ZEV_PHOTO_DIR, else beside the program or in the user's data folder
    // (photoFolderPath()); tests and tools give each screen one of its own.
    QString photoFolder;

    static Settings fromEnvironment();
};

} // namespace zev::text
