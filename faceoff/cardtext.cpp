#include "faceoff/cardtext.h"
#include "core/text/text.h"

namespace zev::faceoff {

// Entries of one or two characters count as left blank.
static bool isMeaningful(const QString &text)
{
    return text.size() > 2;
}

QString nameLine(const QString &piloto, const QString &apelido)
{
    const QString name = text::shortName(piloto);
    return isMeaningful(apelido) ? name + QStringLiteral(" (") + apelido + QLatin1Char(')') : name;
}

QString vehicleLine(const QString &veiculo, const QString &equipe)
{
    return isMeaningful(equipe) ? veiculo + QStringLiteral(" | ") + equipe : veiculo;
}

} // namespace zev::faceoff
