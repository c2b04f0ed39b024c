#pragma once
#include <QString>
#include <QStringList>

namespace zev::link {

// The four hidden views that the link writes for the crew's technician.
class Diagnostics
{
public:
    virtual ~Diagnostics() = default;
    virtual void appendLog(const QString &line) = 0;          // mLog
    virtual void appendFeed(const QString &line) = 0;         // Memo1
    virtual void showRecords(const QStringList &records) = 0; // ListBox1
    virtual void showPieces(const QStringList &pieces) = 0;   // ListBox2
};

} // namespace zev::link
