#pragma once

#include <QList>
#include <QString>

class QSqlDatabase;

// A race day as the console's database would hold it, for rehearsals and tests: one open
// event with a logo, categories of which some are kept off the classification pages,
// vehicles with drivers of one, two and more names, photos in every file type the screens
// read, and results the classification must leave out (training heat, zero times, runs that
// did not count) beside ties.
namespace zev::sim {

struct SampleCategory
{
    int code;
    QString name;
    int championship;
    QString lista, mataMata, sharkTank; // null when empty
};

struct SampleVehicle
{
    int code;
    int category;
    QString number, driver, nickname, car, team, corner;
    QString photoFile;    // empty: no driver photo
    QString carPhotoFile; // empty: no car photo
};

struct SampleResult
{
    int event;
    int category;
    int vehicle;
    QString heat;
    double time;
    QString status;
};

struct SampleEvent
{
    int openEvent;
    int championship;
    QList<SampleCategory> categories;
    QList<SampleVehicle> vehicles;
    QList<SampleResult> results;
};

const SampleEvent& sampleEvent();

// Fills the console's tables (which must exist and be empty) with the sample event.
// Throws zev::Failure with the server's message when a statement fails.
void loadSampleEvent(QSqlDatabase database);

} // namespace zev::sim
