#include "assets/typeface.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <optional>

namespace zev::artwork {

namespace {

const QString kOnAirFamily = QStringLiteral("Futura Md BT");
const QString kSubstituteFolder = QStringLiteral("/usr/share/fonts/truetype/beteckna/");
// Regular first: its family name is the one we register.
constexpr std::array kSubstituteFiles = {"BetecknaGS.ttf", "BetecknaGS-Bold.ttf", "BetecknaGS-Italic.ttf"};

QString loadSubstitute()
{
    QString family;
    for (const char *file : kSubstituteFiles) {
        const int id = QFontDatabase::addApplicationFont(kSubstituteFolder + QLatin1String(file));
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty())
            family = families.constFirst();
    }
    return family;
}

} // namespace

QString ensureTypeface()
{
    // Font registration belongs to the GUI application; without one there is nothing to remember yet.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return kOnAirFamily;

    static std::optional<QString> settled;
    if (settled)
        return *settled;

    if (QFontDatabase::families().contains(kOnAirFamily)) {
        settled = kOnAirFamily;
        return *settled;
    }
    const QString substitute = loadSubstitute();
    if (substitute.isEmpty()) {
        // Neither the real face nor the substitute: Qt's own fallback draws the text.
        settled = kOnAirFamily;
        return *settled;
    }
    QFont::insertSubstitution(kOnAirFamily, substitute);
    settled = substitute;
    return *settled;
}

} // namespace zev::artwork
