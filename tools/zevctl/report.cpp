/*
 * Collects a pre-flight's findings and turns them into a readable report or into JSON. A finding
 * names its check by id. checkKind resolves that id against the static table kChecks, which fixes
 * the check's severity and the change the crew should make, and the Report keeps a pointer to that
 * row. setConsole, setEvent and addCategory store header and category data that only toText and
 * toJson read, so these calls may come in any order before the output is built. kSeverities
 * supplies each severity's name and heading, and its order is the order of the text report's
 * groups.
 */
#include "tools/zevctl/report.h"

#include <QJsonArray>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace zev::ctl {

namespace {

// The only check ids that add accepts: an id missing here stops the program in checkKind. The
// grouping by severity only helps a reader of this table, because lookup is by id and the output
// never walks this table, so reordering rows changes nothing.
constexpr CheckKind kChecks[] = {
    // Will fail on air.
    {"console-not-found", Severity::Error,
     "Start the console and its discovery responder, or name its host with --host."},
    {"database-unreachable", Severity::Error,
     "Check that the console's MariaDB runs and that ZEV_DB_PORT, ZEV_DB_NAME, ZEV_DB_USER and ZEV_DB_PASSWORD match it."},
    {"check-incomplete", Severity::Error, "Make room for a temporary folder (TMPDIR) and check again."},
    {"organiser-missing", Severity::Error, "Open an event on the console: the organiser row names the open event."},
    {"event-missing", Severity::Error, "Open an event that exists, with its championship, on the console."},
    {"picture-unwritable", Severity::Error,
     "Give the picture a plain file name: not empty, no folder, no \"..\", the extension of its kind."},
    {"picture-kind", Severity::Error,
     "Name the file with the extension of a kind the screens read: bmp, ico, wmf, emf, jpg, jpeg or png."},
    {"picture-broken", Severity::Error,
     "Store the picture again from a file that opens in an image viewer, saved as the kind its name says."},
    // Will look wrong.
    {"no-categories", Severity::Warning,
     "List the event's categories on the console (LISTA, MATA_MATA and SHARKTANK \"N\"), or expect empty pages."},
    {"category-without-times", Severity::Warning,
     "Record its valid times before the pages run, or expect a blank board flashing by on its turn."},
    {"category-never-shown", Severity::Warning,
     "The pages start again every minute before reaching it: fewer categories with times show them all."},
    {"text-cut", Severity::Warning, "Shorten the text in the console's database."},
    {"text-overflow", Severity::Warning, "Shorten the text in the console's database."},
    {"ampersand", Severity::Warning, "Write \"&&\" for an ampersand: a single \"&\" underlines the next character."},
    {"feed-characters", Severity::Warning,
     "Use characters the console's feed carries (Windows-1252): the others reach the run overlay changed."},
    {"picture-name-shared", Severity::Warning,
     "Give each vehicle a file name of its own: the screens read photos back by name, so one shows the other's."},
    {"key-colour", Severity::Warning,
     "Retouch the magenta areas (a pink shirt, a magenta logo): the mixer keys them out and shows the camera through them."},
    {"transparent-inside", Severity::Warning,
     "Save it on a background colour that occurs nowhere inside the picture, or as PNG with its own transparency."},
    // Worth knowing.
    {"no-photo", Severity::Note, "Store a driver photo if the screens should show one."},
    {"no-car-photo", Severity::Note, "Store a car photo if the face-off card should show one."},
    {"no-logo", Severity::Note, "Store an event logo if the face-off screen should show one."},
    {"key-colour-trace", Severity::Note, "A few pixels only; retouch them if they show as holes on air."},
    {"transparent-inside-unused", Severity::Note,
     "No screen draws this picture transparent today; it matters only if one does."},
};

// Pairs a severity with its lower-case name, used by severityName and the JSON "severity" field,
// and with its group heading in the text report.
struct SeverityText
{
    Severity severity;
    const char *name;
    const char *heading;
};

// Ordered from most to least severe, which is the order toText prints its groups in; each Severity
// enumerator has exactly one row.
constexpr SeverityText kSeverities[] = {
    {Severity::Error, "error", "Errors (will fail on air)"},
    {Severity::Warning, "warning", "Warnings (will look wrong)"},
    {Severity::Note, "note", "Notes"},
};

const SeverityText &severityText(Severity severity)
{
    for (const SeverityText &text : kSeverities)
        if (text.severity == severity)
            return text;
    // Reached only for a value outside the table, which then reads as the last row, Note.
    return kSeverities[std::size(kSeverities) - 1];
}

// Adds an English plural s unless the count is exactly one: plural(1, "error") gives "1 error",
// while plural(0, "error") and plural(3, "error") give "0 errors" and "3 errors".
QString plural(int count, const char *word)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(word), count == 1 ? QString() : QStringLiteral("s"));
}

QJsonObject subjectJson(const Subject &subject)
{
    // Indexed by the Kind enumerator, so the order here must stay Event, Category, Vehicle as
    // Subject declares it.
    static const char *const kinds[] = {"event", "category", "vehicle"};
    QJsonObject json{{QStringLiteral("kind"), QLatin1String(kinds[subject.kind])}};
    // An event subject carries only its kind. A vehicle writes its name field under "driver",
    // because that is where Subject::vehicle stores the driver.
    if (subject.kind == Subject::Category) {
        json.insert(QStringLiteral("code"), subject.code);
        json.insert(QStringLiteral("name"), subject.name);
    } else if (subject.kind == Subject::Vehicle) {
        json.insert(QStringLiteral("code"), subject.code);
        json.insert(QStringLiteral("number"), subject.number);
        json.insert(QStringLiteral("driver"), subject.name);
    }
    return json;
}

} // namespace

QString severityName(Severity severity)
{
    return QLatin1String(severityText(severity).name);
}

// Compares string contents, not pointers, so a literal from any source file matches. The returned
// row lives in static storage for the whole run, which is what lets Finding hold a plain pointer
// to it.
const CheckKind &checkKind(const char *id)
{
    for (const CheckKind &kind : kChecks)
        if (qstrcmp(kind.id, id) == 0)
            return kind;
    // qFatal ends the process here, so every id passed to add must be listed in kChecks.
    qFatal("unknown check %s", id);
}

QString Subject::text() const
{
    switch (kind) {
    case Category:
        return QStringLiteral("category %1 \"%2\"").arg(code).arg(name);
    case Vehicle:
        // Code 12, number "ABC" and an empty driver read as: vehicle 12, number "ABC", no driver.
        // The two-argument arg fills %2 and %3 in one pass.
        return QStringLiteral("vehicle %1, number \"%2\", %3").arg(code).arg(number, name.isEmpty() ? QStringLiteral("no driver") : name);
    case Event:
        break;
    }
    // Event, and any value the switch does not name, both read as "event".
    return QStringLiteral("event");
}

void Report::add(const char *check, const Subject &subject, const QString &message)
{
    // Findings keep the order in which they are added; toJson lists them that way, while toText
    // regroups them by severity.
    m_findings.append({&checkKind(check), subject, message});
}

// Only recorded for the header; toText prints an empty host as "not found".
void Report::setConsole(const QString &host, bool discovered)
{
    m_host = host;
    m_discovered = discovered;
}

void Report::setEvent(int code, const QString &name)
{
    m_eventCode = code;
    m_eventName = name;
}

// Scans every finding on each call instead of keeping tallies, so the count always matches what
// add has stored.
int Report::count(Severity severity) const
{
    return int(std::count_if(m_findings.begin(), m_findings.end(),
                             [severity](const Finding &f) { return f.kind->severity == severity; }));
}

int Report::exitCode() const
{
    // Errors outweigh warnings, and notes never change the code: 1 error with 5 warnings gives 2,
    // and 3 notes alone give 0.
    return count(Severity::Error) ? 2 : count(Severity::Warning) ? 1 : 0;
}

QString Report::toText() const
{
    QString text;
    QTextStream out(&text);
    // With nothing set, this line reads: Console not found, event 0. The quoted event name is
    // added only when it is not empty.
    out << "Console " << (m_host.isEmpty() ? QStringLiteral("not found") : m_host)
        << (m_discovered ? " (discovered)" : "") << ", event " << m_eventCode;
    if (!m_eventName.isEmpty())
        out << " \"" << m_eventName << '"';
    out << "\n";
    for (const SeverityText &group : kSeverities) {
        const int n = count(group.severity);
        // A severity without findings prints no heading at all.
        if (!n)
            continue;
        out << "\n" << group.heading << ": " << n << "\n";
        for (const Finding &f : m_findings) {
            if (f.kind->severity != group.severity)
                continue;
            // Each finding takes two lines: what was found, then its check's change and id in
            // brackets, so the text can be matched with the JSON "check" field.
            out << "  " << f.subject.text() << ": " << f.message << "\n"
                << "      change: " << f.kind->change << "  [" << f.kind->id << "]\n";
        }
    }
    // The category section appears only after at least one addCategory call.
    if (!m_categories.isEmpty()) {
        out << "\nCategories on the classification pages (vehicles with a valid time):\n";
        for (const CategoryCount &c : m_categories)
            out << "  " << c.name << ": " << c.vehiclesWithTime << "\n";
    }
    // The summary always names all three severities, zero counts included, for example "0 errors,
    // 2 warnings, 1 note".
    out << "\n" << plural(count(Severity::Error), "error") << ", " << plural(count(Severity::Warning), "warning")
        << ", " << plural(count(Severity::Note), "note") << "\n";
    return text;
}

// Unlike toText, this keeps findings in the order they were added, and it always emits a
// categories array, empty when none was added.
QJsonObject Report::toJson() const
{
    QJsonArray findings;
    for (const Finding &f : m_findings)
        findings.append(QJsonObject{{QStringLiteral("severity"), severityName(f.kind->severity)},
                                    {QStringLiteral("check"), QLatin1String(f.kind->id)},
                                    {QStringLiteral("subject"), subjectJson(f.subject)},
                                    {QStringLiteral("message"), f.message},
                                    {QStringLiteral("change"), QLatin1String(f.kind->change)}});
    QJsonArray categories;
    for (const CategoryCount &c : m_categories)
        categories.append(QJsonObject{{QStringLiteral("code"), c.code},
                                      {QStringLiteral("name"), c.name},
                                      {QStringLiteral("vehiclesWithTime"), c.vehiclesWithTime}});
    // The summary carries the counts and exitCode(), so a reader of the JSON gets the verdict
    // without counting findings itself.
    return {
        {QStringLiteral("console"), QJsonObject{{QStringLiteral("host"), m_host}, {QStringLiteral("discovered"), m_discovered}}},
        {QStringLiteral("event"), QJsonObject{{QStringLiteral("code"), m_eventCode}, {QStringLiteral("name"), m_eventName}}},
        {QStringLiteral("findings"), findings},
        {QStringLiteral("categories"), categories},
        {QStringLiteral("summary"), QJsonObject{{QStringLiteral("errors"), count(Severity::Error)},
                                                {QStringLiteral("warnings"), count(Severity::Warning)},
                                                {QStringLiteral("notes"), count(Severity::Note)},
                                                {QStringLiteral("exitCode"), exitCode()}}},
    };
}

} // namespace zev::ctl
