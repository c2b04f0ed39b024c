// The run feed: every record brings the run display to the front and
// restarts the idle countdown, then its key picks one effect from the table.
// Keys are matched whole and with letter case; any other key only ran the prelude.
#include "overlay/overlaywindow.h"
#include "core/text/text.h"

namespace zev::overlay {

namespace {

using Window = OverlayWindow;
using Covers = TimesCovers;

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

// Lane texts kept as received for the next composition of the panels.
struct LaneTextKey
{
    const char *keyA;
    const char *keyB;
    QString LaneState::*text;
};

constexpr LaneTextKey kLaneTextKeys[] = {
    {"num_pilotoA", "num_pilotoB", &LaneState::num}, {"catA", "catB", &LaneState::cat},
    {"carA", "carB", &LaneState::car},               {"BatA", "BatB", &LaneState::bat},
    {"apelidoA", "apelidoB", &LaneState::apelido},
};

// The start tree: each key lights or puts out one lamp of a lane.
struct LampKey
{
    const char *key;
    Lane lane;
    Lamp lamp;
    bool lit;
};

constexpr LampKey kLampKeys[] = {
    {"APS-HIGH", Lane::A, Lamp::PreStage, true},  {"APS-LOW", Lane::A, Lamp::PreStage, false},
    {"e_AA-HIGH", Lane::A, Lamp::Stage, true},    {"e_AA-LOW", Lane::A, Lamp::Stage, false},
    {"e_AB-HIGH", Lane::A, Lamp::RedLight, true}, {"e_AB-LOW", Lane::A, Lamp::RedLight, false},
    {"BPS-HIGH", Lane::B, Lamp::PreStage, true},  {"BPS-LOW", Lane::B, Lamp::PreStage, false},
    {"e_BA-HIGH", Lane::B, Lamp::Stage, true},    {"e_BA-LOW", Lane::B, Lamp::Stage, false},
    {"e_BB-HIGH", Lane::B, Lamp::RedLight, true}, {"e_BB-LOW", Lane::B, Lamp::RedLight, false},
    // No key puts a green lamp out: the lamps-off record or the next clearing does.
    {"sA_Verde", Lane::A, Lamp::Start, true},     {"sB_Verde", Lane::B, Lamp::Start, true},
};

// The one-bar layout's lane words: a mark key also writes its word.
struct WordKey
{
    const char *keyA;
    const char *keyB;
    const char *word;
};

constexpr WordKey kStatusKeys[] = {
    {"GanhaA", "GanhaB", "VENCEU"},
    {"DesclassA", "DesclassB", "Desclass"},
};

// Both the previous and the current position go to the one label: the last one wins.
constexpr const char *kPositionKeys[][2] = {{"posAntA", "posAntB"}, {"posA", "posB"}};

QString laneKey(const char *keyA, const char *keyB, Lane lane)
{
    return QString::fromLatin1(lane == Lane::A ? keyA : keyB);
}

} // namespace

QHash<QString, OverlayWindow::KeyHandler> OverlayWindow::keyTable()
{
    static constexpr RunKey kRunKeys[] = {
        {"Alinhar", [](Window &w, const QString &) { w.limpadados(); }},
        {"Nova", [](Window &w, const QString &) { w.newRun(); }},
        {"Largada", [](Window &w, const QString &) { w.m_lanes.covers().applyRule(); }},
        {"mostraTempo", [](Window &w, const QString &) { w.m_lanes.covers().setShowTimes(Covers::ShowTimes::Yes); }},
        {"escondeTempo", [](Window &w, const QString &) { w.m_lanes.covers().setShowTimes(Covers::ShowTimes::No); }},
        {"DesligouLampadas", [](Window &w, const QString &) { w.lampsOff(); }},
    };
    static constexpr LaneKey kLaneKeys[] = {
        {"cod_pilotoA", "cod_pilotoB", [](Window &w, Lane l, const QString &v) { w.setVehicleCode(l, v); }},
        {"pilA", "pilB", [](Window &w, Lane l, const QString &v) { w.m_lanes.store(l, &LaneState::pil, text::shortName(v)); }},
        {"RA", "RB", [](Window &w, Lane l, const QString &v) { w.m_lanes.setReaction(l, v); }},
        {"statusA", "statusB",
         [](Window &w, Lane l, const QString &v) {
             if (v == QLatin1String("Queimou"))
                 w.m_tree.setLamp(l, Lamp::RedLight, true);
         }},
        {"PA", "PB", [](Window &w, Lane l, const QString &v) { w.m_lanes.showTime(l, Slot::Sixty, v); }},
        {"CA", "CB", [](Window &w, Lane l, const QString &v) { w.m_lanes.showTime(l, Slot::Hundred, v); }},
        {"VA", "VB", [](Window &w, Lane l, const QString &v) { w.m_lanes.showTime(l, Slot::Speed, v); }},
        {"TPA", "TPB", [](Window &w, Lane l, const QString &v) { w.showTrackTime(l, v); }},
        {"FA", "FB", [](Window &w, Lane l, const QString &v) { w.showTotal(l, v); }},
        {"GanhaA", "GanhaB", [](Window &w, Lane l, const QString &) { w.m_tree.showMark(l, Lamp::Winner); }},
        {"DesclassA", "DesclassB",
         [](Window &w, Lane l, const QString &) { w.m_tree.showMark(l, Lamp::Disqualified); }},
    };

    QHash<QString, KeyHandler> keys;
    for (const RunKey &entry : kRunKeys)
        keys.insert(QString::fromLatin1(entry.key), [this, handle = entry.handle](const QString &v) { handle(*this, v); });
    for (const LaneKey &entry : kLaneKeys)
        for (const Lane lane : kBothLanes)
            keys.insert(laneKey(entry.keyA, entry.keyB, lane),
                        [this, lane, handle = entry.handle](const QString &v) { handle(*this, lane, v); });
    for (const LaneTextKey &entry : kLaneTextKeys)
        for (const Lane lane : kBothLanes)
            keys.insert(laneKey(entry.keyA, entry.keyB, lane),
                        [this, lane, text = entry.text](const QString &v) { m_lanes.store(lane, text, v); });
    for (const LampKey &entry : kLampKeys)
        keys.insert(QString::fromLatin1(entry.key),
                    [this, entry](const QString &) { m_tree.setLamp(entry.lane, entry.lamp, entry.lit); });
    if (m_lanes.words().inLayout())
        addLaneWordKeys(keys);
    return keys;
}

void OverlayWindow::addLaneWordKeys(QHash<QString, KeyHandler> &keys)
{
    const LaneWords &words = m_lanes.words();
    for (const Lane lane : kBothLanes) {
        for (const WordKey &entry : kStatusKeys) {
            const QString key = laneKey(entry.keyA, entry.keyB, lane);
            const QString word = QString::fromLatin1(entry.word);
            keys.insert(key, [showMark = keys.value(key), &words, lane, word](const QString &value) {
                showMark(value);
                words.setStatus(lane, word);
            });
        }
        for (const auto &names : kPositionKeys)
            keys.insert(laneKey(names[0], names[1], lane),
                        [&words, lane](const QString &value) { words.setPosition(lane, value); });
    }
}

void OverlayWindow::dispatch(const QString &key, const QString &value)
{
    const auto entry = m_keys.constFind(key);
    if (entry != m_keys.cend())
        (*entry)(value);
}

void OverlayWindow::newRun()
{
    if (m_variant.runPanelShownByRecords)
        m_runPanel->show();
    if (!m_variant.carouselFromStart)
        m_carousel.stopIdleCountdown();
    m_lanes.forgetPairing();
    m_lanes.covers().applyRule();
}

// A code that does not convert leaves the query closed: that lane has no
// photo at the next clearing.
void OverlayWindow::setVehicleCode(Lane lane, const QString &code)
{
    reopenVehicleQuery(lane == Lane::A ? qryDadosPilotoA : qryDadosPilotoB, code);
}

void OverlayWindow::showTrackTime(Lane lane, const QString &value)
{
    m_lanes.covers().takeDown();
    m_lanes.showTime(lane, Slot::Track, value);
    if (m_variant.runPanelShownByRecords)
        revealAndArmIdle(m_runPanel);
    else
        armIdle();
}

void OverlayWindow::showTotal(Lane lane, const QString &value)
{
    m_lanes.showTotal(lane, value);
    armIdle();
}

void OverlayWindow::revealAndArmIdle(QWidget *control)
{
    control->show();
    armIdle();
}

void OverlayWindow::armIdle()
{
    m_lanes.covers().putUpIfChosen();
    m_carousel.armIdleCountdown();
}

void OverlayWindow::lampsOff()
{
    m_tree.putOut(Side::Left);
    m_tree.putOut(Side::Right);
    if (m_tree.cameraBeyondTree())
        m_lanes.refillOwnSides(photoFolder());
}

} // namespace zev::overlay
