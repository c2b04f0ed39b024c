#pragma once
#include <QString>

namespace zev::overlay {

// What the console has told about one lane for the coming run, kept exactly
// as received; the panels show it only when they are composed.
struct LaneState
{
    QString num;     // vehicle number
    QString pil;     // driver's display name
    QString apelido; // nickname
    QString car;
    QString cat;     // category
    QString bat;     // heat
    QString rt;      // reaction time
};

// The three lines of a lane panel.
QString nameLine(const LaneState &lane);
QString vehicleLine(const LaneState &lane, const QString &separator);
QString categoryLine(const LaneState &lane);

inline const QString kClearingSeparator = QStringLiteral(" | ");
inline const QString kRefillSeparator = QStringLiteral(" - ");

// A best time on the classification page: at least one digit before the
// system's decimal separator, exactly three after it, rounded.
QString formatBestTime(double seconds);

// The name on classification row 1..10: the first word, except on the last
// two rows, which have room for the whole name.
QString classificationName(int row, const QString &fullName);

} // namespace zev::overlay
