/*
 * Composes a lane panel's three lines from the received texts and formats the classification
 * page's best times and names.
 */
#include "overlay/lanelines.h"
#include "core/text/text.h"

#include <QLocale>

namespace zev::overlay {

QString nameLine(const LaneState &lane)
{
    // An apelido X after pil Y gives "Y (X)".
    return lane.apelido.isEmpty() ? lane.pil : lane.pil + QStringLiteral(" (") + lane.apelido + QLatin1Char(')');
}

QString vehicleLine(const LaneState &lane, const QString &separator)
{
    // num 12, car Z and separator " | " give "#12 | Z".
    return QLatin1Char('#') + lane.num + separator + lane.car;
}

QString categoryLine(const LaneState &lane)
{
    return lane.bat.isEmpty() ? lane.cat : lane.cat + QStringLiteral(" | B: ") + lane.bat;
}

QString formatBestTime(double seconds)
{
    // A default QLocale follows the system's; 1234.5678 gives 1234.568 with no grouping.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(seconds, 'f', 3);
}

QString classificationName(int row, const QString &fullName)
{
    // Rows 9 and 10 get the whole name.
    return row >= 9 ? fullName : text::FirstWord(fullName);
}

} // namespace zev::overlay
