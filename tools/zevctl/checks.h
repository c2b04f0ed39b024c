#pragma once
#include "tools/zevctl/report.h"

#include <QByteArray>
#include <QString>

namespace zev::ctl {

// One row of the console's vehicle table, as the programs' vehicle query reads it.
struct VehicleRow
{
    int code = 0;
    QString placa, piloto, apelido, veiculo, equipe, email;
    bool hasPhoto = false, hasCarPhoto = false;
    QByteArray photo, carPhoto;
    QString photoName, carPhotoName;

    Subject subject() const { return Subject::vehicle(code, placa, piloto); }
};

// A category as the run overlay's lines and the classification pages show it.
struct CategoryText
{
    QString name;
    QString heat; // the widest heat the console names in this event
};

// One filled row of a classification page.
struct PageRow
{
    int row; // 1..10
    QString placa, piloto;
    double best;
};

// The texts every screen composes from a vehicle, a category or a page row,
// measured in the labels that show them. A vehicle on rows 9 and 10 of a
// page shows its whole name there; a category on the pages heads its page.
void checkVehicleTexts(Report &report, const VehicleRow &vehicle, bool onLastRows);
void checkCategoryTexts(Report &report, const Subject &subject, const CategoryText &category, bool onPages);
void checkPageRow(Report &report, const Subject &category, const PageRow &row);

enum class PictureRole { DriverPhoto, CarPhoto, EventLogo };

// A picture the programs write and load: does it, and how does it look on
// air. `present` is false for a NULL blob.
void checkPicture(Report &report, const Subject &subject, PictureRole role, const QString &folder,
                  const QString &fileName, const QByteArray &bytes, bool present);

} // namespace zev::ctl
