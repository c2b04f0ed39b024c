#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zev::ctl {

enum class Severity { Note, Warning, Error };

// What a finding is about: the event as a whole, a category, or a vehicle
// named as the crew knows it (code, number, driver).
struct Subject
{
    enum Kind { Event, Category, Vehicle } kind = Event;
    int code = 0;
    QString name;   // category name, or the driver (PILOTO)
    QString number; // the vehicle's PLACA

    static Subject event() { return {}; }
    static Subject category(int code, const QString &name) { return {Category, code, name, {}}; }
    static Subject vehicle(int code, const QString &number, const QString &driver) { return {Vehicle, code, driver, number}; }
    QString text() const;
};

// One kind of check: how bad its findings are and what the crew changes.
struct CheckKind
{
    const char *id;
    Severity severity;
    const char *change;
};

// Every check the pre-flight makes, with its severity: the one place to
// decide what stops a broadcast and what only looks wrong.
const CheckKind &checkKind(const char *id);

struct Finding
{
    const CheckKind *kind;
    Subject subject;
    QString message;
};

struct CategoryCount
{
    int code;
    QString name;
    int vehiclesWithTime;
};

// The pre-flight's result, readable or as data.
class Report
{
public:
    void add(const char *check, const Subject &subject, const QString &message);
    void setConsole(const QString &host, bool discovered);
    void setEvent(int code, const QString &name);
    void addCategory(const CategoryCount &category) { m_categories.append(category); }

    const QList<Finding> &findings() const { return m_findings; }
    int count(Severity severity) const;
    // 0 clean, 1 with warnings, 2 with errors.
    int exitCode() const;

    QString toText() const;
    QJsonObject toJson() const;

private:
    QList<Finding> m_findings;
    QList<CategoryCount> m_categories;
    QString m_host;
    bool m_discovered = false;
    int m_eventCode = 0;
    QString m_eventName;
};

QString severityName(Severity severity);

} // namespace zev::ctl
