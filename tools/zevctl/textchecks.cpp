// The screens' texts as the programs compose them, each measured in the
// labels that show it. The tables say which line of which program goes into
// which labels; a line shown on either side is measured on both.
#include "faceoff/cardtext.h"
#include "tools/zevctl/checks.h"
#include "overlay/lanelines.h"
#include "tools/zevctl/screens.h"
#include "core/text/text.h"

#include <array>
#include <span>

namespace zev::ctl {

namespace {

// Ties one composed line of one program to the labels that show it, and to a function that builds
// the line's text from a Source row.
template <typename Source>
struct LineRule
{
    const char *program;
    const char *line;
    // A one-label rule leaves its second entry null, and worstLabel skips null names.
    std::array<const char *, 2> labels; // nullptr: one label only
    // A plain function pointer, so the capture-less lambdas in the tables convert to it and the
    // tables can stay constexpr.
    QString (*compose)(const Source &);
};

// What reaches a run overlay through the feed: the console writes Windows-1252.
QString overFeed(const QString &text)
{
    // Encoding to Windows-1252 and decoding back gives the text as the overlay receives it;
    // characters outside that code page come back different, so comparing the result with the
    // input shows whether the feed alters a value.
    return text::decodeWindows1252(text::encodeWindows1252(text));
}

// Each field goes through overFeed before composing, so the measured line is the one the overlay
// shows; the pilot name is shortened only after the feed conversion.
overlay::LaneState laneOf(const VehicleRow &v)
{
    overlay::LaneState lane;
    lane.num = overFeed(v.placa);
    lane.pil = text::shortName(overFeed(v.piloto));
    lane.apelido = overFeed(v.apelido);
    lane.car = overFeed(v.veiculo);
    return lane;
}

// Only the category and heat fields are set; the other lane fields keep their defaults, since the
// category line is composed from these two alone.
QString runCategoryLine(const CategoryText &c)
{
    overlay::LaneState lane;
    lane.cat = overFeed(c.name);
    lane.bat = overFeed(c.heat);
    return overlay::categoryLine(lane);
}

// Measured for every vehicle. The classification and card lines take the raw fields, without
// overFeed, because those screens are not fed through the console.
constexpr LineRule<VehicleRow> kVehicleLines[] = {
    {"tempos-tv", "name line", {"lblPilotoA", "lblPilotoB"}, [](const VehicleRow &v) { return overlay::nameLine(laneOf(v)); }},
    {"tempos-tv", "vehicle line", {"lblVeiculoA", "lblVeiculoB"},
     [](const VehicleRow &v) { return overlay::vehicleLine(laneOf(v), overlay::kClearingSeparator); }},
    {"tempos-tv-v3", "name line", {"lblPilotoA", "lblPilotoB"}, [](const VehicleRow &v) { return overlay::nameLine(laneOf(v)); }},
    {"tempos-tv-v3", "vehicle line", {"lblVeiculoA", "lblVeiculoB"},
     [](const VehicleRow &v) { return overlay::vehicleLine(laneOf(v), overlay::kClearingSeparator); }},
    {"tempos-tv", "classification name", {"lblClassPil01"}, [](const VehicleRow &v) { return overlay::classificationName(1, v.piloto); }},
    {"class-tv", "classification name", {"lblClassPil01"}, [](const VehicleRow &v) { return overlay::classificationName(1, v.piloto); }},
    {"tempos-tv", "classification number", {"lblClassNum01"}, [](const VehicleRow &v) { return v.placa; }},
    {"class-tv", "classification number", {"lblClassNum01"}, [](const VehicleRow &v) { return v.placa; }},
    {"tela-lista", "card name line", {"lblNomeA", "lblNomeB"}, [](const VehicleRow &v) { return faceoff::nameLine(v.piloto, v.apelido); }},
    {"tela-lista", "card vehicle line", {"lblVeiculoA", "lblVeiculoB"},
     [](const VehicleRow &v) { return faceoff::vehicleLine(v.veiculo, v.equipe); }},
    {"tela-lista", "card corner text", {"Label1", "Label2"}, [](const VehicleRow &v) { return v.email; }},
};

// Measured only for vehicles that can land on the last rows; rank 9 is passed to
// classificationName, and the text is measured in both the row-9 and row-10 labels.
constexpr LineRule<VehicleRow> kLastRowLines[] = {
    {"tempos-tv", "classification name, row 9 or 10", {"lblClassPil09", "lblClassPil10"},
     [](const VehicleRow &v) { return overlay::classificationName(9, v.piloto); }},
    {"class-tv", "classification name, row 9 or 10", {"lblClassPil09", "lblClassPil10"},
     [](const VehicleRow &v) { return overlay::classificationName(9, v.piloto); }},
};

constexpr LineRule<CategoryText> kCategoryLines[] = {
    {"tempos-tv", "category line", {"lblCategA", "lblCategB"},
     runCategoryLine},
    {"tempos-tv-v3", "category line", {"lblCategA", "lblCategB"},
     runCategoryLine},
};

// The raw category name is measured, only when the category appears on classification pages.
constexpr LineRule<CategoryText> kHeadingLines[] = {
    {"tempos-tv", "classification heading", {"lblClassCat"}, [](const CategoryText &c) { return c.name; }},
    {"class-tv", "classification heading", {"lblClassCat"}, [](const CategoryText &c) { return c.name; }},
};

// All rows of a page have the same labels but for their place.
constexpr LineRule<PageRow> kPageRowLines[] = {
    {"tempos-tv", "classification time", {"lblClassTempo01"}, [](const PageRow &r) { return overlay::formatBestTime(r.best); }},
    {"class-tv", "classification time", {"lblClassTempo01"}, [](const PageRow &r) { return overlay::formatBestTime(r.best); }},
};

// label stays null when none of the rule's labels is found on the program's screen.
struct Measured
{
    const char *label = nullptr;
    TextFit fit;
};

// The label that treats the text worst: lost text first, then overflow.
Measured worstLabel(const char *program, std::array<const char *, 2> labels, const QString &text)
{
    // Because worst starts with no label, the first control found is always taken, whatever its
    // fit.
    Measured worst;
    for (const char *name : labels) {
        // Null names and labels that screenControl does not find are skipped.
        const auto label = name ? screenControl(program, name) : std::nullopt;
        if (!label)
            continue;
        const TextFit fit = fitText(*label, text);
        // Pairs compare cut first and pastCell only on a tie: a label with cut 3, pastCell 0 beats
        // one with cut 0, pastCell 12. On a full tie the earlier label is kept.
        if (!worst.label || std::pair(fit.cut, fit.pastCell) > std::pair(worst.fit.cut, worst.fit.pastCell))
            worst = {name, fit};
    }
    return worst;
}

template <typename Source>
void measureLines(Report &report, const Subject &subject, std::span<const LineRule<Source>> rules, const Source &source)
{
    for (const LineRule<Source> &rule : rules) {
        const QString text = rule.compose(source);
        // Empty lines are neither measured nor reported.
        if (text.isEmpty())
            continue;
        const Measured m = worstLabel(rule.program, rule.labels, text);
        const QString what = QStringLiteral("%1 %2 \"%3\"").arg(QLatin1String(rule.program), QLatin1String(rule.line), text);
        // Lost text outranks overflow, so a rule gives at most one report: "text-cut" if any
        // pixels are lost, otherwise "text-overflow" if the text runs past its cell.
        if (m.fit.cut > 0)
            report.add("text-cut", subject,
                       QStringLiteral("%1 loses %2 px in %3 (%4 px of room)").arg(what).arg(m.fit.cut).arg(QLatin1String(m.label)).arg(m.fit.room));
        else if (m.fit.pastCell > 0)
            report.add("text-overflow", subject,
                       QStringLiteral("%1 runs %2 px past its cell in %3 (%4 px of room)").arg(what).arg(m.fit.pastCell).arg(QLatin1String(m.label)).arg(m.fit.room));
    }
}

// A lone "&" underlines the next character instead of showing; "&&" shows one.
bool hasLoneAmpersand(const QString &text)
{
    // Pairs are removed first, so "A && B" has none, "A & B" has one, and "&&&" leaves one "&" and
    // counts.
    return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

struct Field
{
    const char *column;
    // A pointer to member, so one loop reads each column of the row.
    QString VehicleRow::*value;
    bool overFeed; // also sent by the console's feed
};

// EQUIPE and EMAIL are only checked for ampersands, since they are not sent by the feed.
constexpr Field kFields[] = {
    {"PLACA", &VehicleRow::placa, true},     {"PILOTO", &VehicleRow::piloto, true},
    {"APELIDO", &VehicleRow::apelido, true}, {"VEICULO", &VehicleRow::veiculo, true},
    {"EQUIPE", &VehicleRow::equipe, false},  {"EMAIL", &VehicleRow::email, false},
};

void checkFields(Report &report, const VehicleRow &vehicle)
{
    // Findings are gathered per vehicle, so each kind gives at most one report entry, joined with
    // commas.
    QStringList ampersands, changed;
    for (const Field &field : kFields) {
        const QString &value = vehicle.*field.value;
        if (hasLoneAmpersand(value))
            ampersands << QStringLiteral("%1 \"%2\"").arg(QLatin1String(field.column), value);
        if (field.overFeed && overFeed(value) != value)
            changed << QStringLiteral("%1 \"%2\" arrives as \"%3\"").arg(QLatin1String(field.column), value, overFeed(value));
    }
    if (!ampersands.isEmpty())
        report.add("ampersand", vehicle.subject(), ampersands.join(QStringLiteral(", ")));
    if (!changed.isEmpty())
        report.add("feed-characters", vehicle.subject(), changed.join(QStringLiteral(", ")));
}

} // namespace

// Field checks always run, then the lines for all vehicles; the row 9/10 lines are measured only
// when onLastRows is set.
void checkVehicleTexts(Report &report, const VehicleRow &vehicle, bool onLastRows)
{
    checkFields(report, vehicle);
    measureLines<VehicleRow>(report, vehicle.subject(), kVehicleLines, vehicle);
    if (onLastRows)
        measureLines<VehicleRow>(report, vehicle.subject(), kLastRowLines, vehicle);
}

// The category name gets the same ampersand and feed checks as vehicle fields, reported under
// CATEGORIA; heading lines are measured only when onPages is set.
void checkCategoryTexts(Report &report, const Subject &subject, const CategoryText &category, bool onPages)
{
    if (hasLoneAmpersand(category.name))
        report.add("ampersand", subject, QStringLiteral("CATEGORIA \"%1\"").arg(category.name));
    if (overFeed(category.name) != category.name)
        report.add("feed-characters", subject,
                   QStringLiteral("CATEGORIA \"%1\" arrives as \"%2\"").arg(category.name, overFeed(category.name)));
    measureLines<CategoryText>(report, subject, kCategoryLines, category);
    if (onPages)
        measureLines<CategoryText>(report, subject, kHeadingLines, category);
}

// Reports go to the category's subject, as every row of a page shares the same labels.
void checkPageRow(Report &report, const Subject &category, const PageRow &row)
{
    measureLines<PageRow>(report, category, kPageRowLines, row);
}

} // namespace zev::ctl
