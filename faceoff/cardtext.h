#pragma once
#include <QString>

namespace zev::faceoff {

// The card's name line: first and last word of the driver's name (one word
// when they are the same), then the nickname in parentheses when it is longer
// than two characters.
QString nameLine(const QString &piloto, const QString &apelido);

// The card's vehicle line: the car, then " | " and the team when the team is
// longer than two characters.
QString vehicleLine(const QString &veiculo, const QString &equipe);

} // namespace zev::faceoff
