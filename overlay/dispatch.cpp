// The run feed: every record brings the run display to the front and
// restarts the idle countdown, then its key picks one effect from the table.
#include "overlaywindow.h"
#include "text.h"

namespace zev {

namespace {

using Window = OverlayWindow;

struct RunKey
{
    const char *key;
    void (*handle)(Window &, const QString &value);
};

// Keys that come once per lane, "...A" and "...B".
struct LaneKey
{
    const char *keyA;
    const char *keyB;
    void (*handle)(Window &, Lane, const QString &value);
};

} // namespace

QHash<QString, OverlayWindow::KeyHandler> OverlayWindow::keyTable()
{
    static constexpr RunKey kRunKeys[] = {
        {"Alinhar", [](Window &w, const QString &) { w.limpadados(); }},
        {"Nova", [](Window &w, const QString &) { w.newRun(); }},
        {"Largada", [](Window &w, const QString &) { w.applyCoverRule(); }},
        {"mostraTempo", [](Window &w, const QString &) { w.m_showTimes = QStringLiteral("S"); }},
        {"escondeTempo", [](Window &w, const QString &) { w.m_showTimes = QStringLiteral("N"); }},
        {"DesligouLampadas", [](Window &w, const QString &) { w.lampsOff(); }},
    };
    static constexpr LaneKey kLaneKeys[] = {
        {"cod_pilotoA", "cod_pilotoB", [](Window &w, Lane l, const QString &v) { w.setVehicleCode(l, v); }},
        {"num_pilotoA", "num_pilotoB", [](Window &w, Lane l, const QString &v) { w.m_lanes[l].num = v; }},
        {"catA", "catB", [](Window &w, Lane l, const QString &v) { w.m_lanes[l].cat = v; }},
        {"carA", "carB", [](Window &w, Lane l, const QString &v) { w.m_lanes[l].car = v; }},
        {"BatA", "BatB", [](Window &w, Lane l, const QString &v) { w.m_lanes[l].bat = v; }},
        {"pilA", "pilB", [](Window &w, Lane l, const QString &v) { w.m_lanes[l].pil = shortName(v); }},
        {"apelidoA", "apelidoB", [](Window &w, Lane l, const QString &v) { w.m_lanes[l].apelido = v; }},
        {"RA", "RB", [](Window &w, Lane l, const QString &v) { w.setReaction(l, v); }},
        {"statusA", "statusB", [](Window &w, Lane l, const QString &v) { w.setStatus(l, v); }},
        {"PA", "PB", [](Window &w, Lane l, const QString &v) { w.showTime(l, Slot::Sixty, v); }},
        {"CA", "CB", [](Window &w, Lane l, const QString &v) { w.showTime(l, Slot::Hundred, v); }},
        {"VA", "VB", [](Window &w, Lane l, const QString &v) { w.showTime(l, Slot::Speed, v); }},
        {"TPA", "TPB", [](Window &w, Lane l, const QString &v) { w.showTrackTime(l, v); }},
        {"FA", "FB", [](Window &w, Lane l, const QString &v) { w.showTotal(l, v); }},
        // Marks stay on their lane's own side whatever the camera side.
        {"GanhaA", "GanhaB", [](Window &w, Lane l, const QString &) { w.side(ownSide(l)).lamp(Lamp::Winner)->show(); }},
        {"DesclassA", "DesclassB",
         [](Window &w, Lane l, const QString &) { w.side(ownSide(l)).lamp(Lamp::Disqualified)->show(); }},
    };

    QHash<QString, KeyHandler> keys;
    for (const RunKey &entry : kRunKeys)
        keys.insert(QString::fromLatin1(entry.key), [this, handle = entry.handle](const QString &v) { handle(*this, v); });
    for (const LaneKey &entry : kLaneKeys)
        for (const Lane lane : {LaneA, LaneB})
            keys.insert(QString::fromLatin1(lane == LaneA ? entry.keyA : entry.keyB),
                        [this, lane, handle = entry.handle](const QString &v) { handle(*this, lane, v); });
    addLampKeys(keys);
    if (m_variant.statusAndPositionWords)
        addStatusAndPositionKeys(keys);
    return keys;
}

void OverlayWindow::dispatch(const QString &key, const QString &value)
{
    // Keys are matched whole and with letter case; any other key only ran the prelude.
    const auto entry = m_keys.constFind(key);
    if (entry != m_keys.cend())
        (*entry)(value);
}

void OverlayWindow::newRun()
{
    if (m_variant.runPanelShownByRecords)
        pnlTempos->show();
    if (!m_variant.carouselFromStart)
        tmrIntervalo.stop();
    for (LaneState &lane : m_lanes) {
        lane.car.clear();
        lane.pil.clear();
        lane.apelido.clear();
        lane.cat.clear();
    }
    applyCoverRule();
}

// A code that does not convert leaves the query closed: that lane has no
// photo at the next clearing.
void OverlayWindow::setVehicleCode(Lane lane, const QString &code)
{
    reopenVehicleQuery(vehicleQuery(lane), code);
}

void OverlayWindow::setReaction(Lane lane, const QString &value)
{
    m_lanes[lane].rt = value;
    showReaction(sideFor(lane), value);
}

void OverlayWindow::setStatus(Lane lane, const QString &value)
{
    if (value == QLatin1String("Queimou"))
        side(sideFor(lane)).lamp(Lamp::RedLight)->show();
}

void OverlayWindow::showTime(Lane lane, Slot slot, const QString &value)
{
    side(ownSide(lane)).time(slot).show(value);
}

void OverlayWindow::showTrackTime(Lane lane, const QString &value)
{
    pnlEscondeA->hide();
    pnlEscondeB->hide();
    showTime(lane, Slot::Track, value);
    if (m_variant.runPanelShownByRecords)
        RevealAndArmIdle(pnlTempos);
    else
        armIdle();
}

void OverlayWindow::showTotal(Lane lane, const QString &value)
{
    const TimeDisplay &total = side(ownSide(lane)).time(Slot::Total);
    total.value->setText(value);
    total.value->show();
    total.caption->show();
    RevealAndArmIdle(total.revealTarget());
}

} // namespace zev
