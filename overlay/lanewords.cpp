// The one-bar layout's status word and position of each lane. They belong to
// their lane whatever the camera side, like the winner and disqualified marks.
#include "overlaywindow.h"

namespace zev {

namespace {

// A mark key and the word it also writes.
struct StatusKey
{
    const char *keyA;
    const char *keyB;
    const char *word;
};

constexpr StatusKey kStatusKeys[] = {
    {"GanhaA", "GanhaB", "VENCEU"},
    {"DesclassA", "DesclassB", "Desclass"},
};

// Both the previous and the current position go to the one label: the last one wins.
constexpr const char *kPositionKeys[][2] = {{"posAntA", "posAntB"}, {"posA", "posB"}};

} // namespace

void OverlayWindow::addStatusAndPositionKeys(QHash<QString, KeyHandler> &keys)
{
    for (const Lane lane : {LaneA, LaneB}) {
        const LaneWords &words = m_laneWords[lane];
        for (const StatusKey &entry : kStatusKeys) {
            const QString key = QString::fromLatin1(lane == LaneA ? entry.keyA : entry.keyB);
            keys.insert(key, [showMark = keys.value(key), status = words.status,
                              word = QString::fromLatin1(entry.word)](const QString &value) {
                showMark(value);
                status->setText(word);
            });
        }
        for (const auto &names : kPositionKeys)
            keys.insert(QString::fromLatin1(names[lane]), [position = words.position](const QString &value) {
                position->setText(value);
            });
    }
}

void OverlayWindow::blankLaneWords(Label *LaneWords::*which)
{
    for (const LaneWords &words : m_laneWords)
        (words.*which)->setText(QString());
}

} // namespace zev
