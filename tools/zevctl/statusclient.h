#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zev::ctl {

// One program's socket and what it said.
struct ProgramAnswer
{
    enum State { Answered, NotRunning, Busy, Garbled } state = NotRunning;
    QString socket; // file name in the status folder: <program>-<pid>
    QJsonObject status;
};

// Asks every socket in `folder` at once and waits at most `waitMs` for all
// of them. A socket left by a program that has ended is not running; one
// whose program does not answer in time is busy.
QList<ProgramAnswer> askPrograms(const QString &folder, int waitMs);

// A table a person reads, then the last lines of each program's diagnostic views.
QString statusTable(const QList<ProgramAnswer> &answers, int diagnosticLines);

} // namespace zev::ctl
