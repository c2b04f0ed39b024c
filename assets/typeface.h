#pragma once

#include <QString>

namespace zev::artwork {

// Everything on air is set in "Futura Md BT". When the machine has it, that is what we use; otherwise a
// Futura-like face is loaded from the Debian package fonts-beteckna and registered as a substitute for that
// family name, so that every QFont("Futura Md BT") in the programs lands on it. Safe to call any number of
// times; needs a QGuiApplication. Returns the family that text is actually drawn with.
QString ensureTypeface();

} // namespace zev::artwork
