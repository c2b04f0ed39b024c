/*
 * Finds each lane's status and position labels when the layout has them, then sets or blanks their
 * text; without them every call returns at once.
 */
#include "overlay/lanewords.h"
#include "core/shell/form.h"

namespace zev::overlay {

LaneWords::LaneWords(const QWidget *window, bool inLayout) : m_inLayout(inLayout)
{
    if (!inLayout)
        return;
    // Labels are named by the lane's own side, so the camera side never moves them.
    for (const Lane lane : kBothLanes)
        m_words[lane] = {shell::control<shell::Label>(window, sideName("lblStatus", ownSide(lane))),
                         shell::control<shell::Label>(window, sideName("lblPos", ownSide(lane)))};
}

void LaneWords::setStatus(Lane lane, const QString &word) const
{
    if (m_inLayout)
        m_words[lane].status->setText(word);
}

void LaneWords::setPosition(Lane lane, const QString &position) const
{
    if (m_inLayout)
        m_words[lane].position->setText(position);
}

// which is a member pointer, so one loop blanks either the status or the position of both lanes.
void LaneWords::blank(shell::Label *Words::*which) const
{
    if (!m_inLayout)
        return;
    for (const Words &words : m_words)
        (words.*which)->setText(QString());
}

} // namespace zev::overlay
