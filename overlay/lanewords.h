#pragma once
#include "overlay/sides.h"

namespace zev::overlay {

// The one-bar layout's status word and position of each lane. They belong to
// their lane whatever the camera side, like the winner and disqualified marks.
// In a layout without them every call leaves the screen as it is.
class LaneWords
{
public:
    LaneWords(const QWidget *window, bool inLayout);

    bool inLayout() const { return m_inLayout; }
    void setStatus(Lane lane, const QString &word) const;
    void setPosition(Lane lane, const QString &position) const;
    void blankStatus() const { blank(&Words::status); }
    void blankPositions() const { blank(&Words::position); }

private:
    struct Words
    {
        shell::Label *status = nullptr;
        shell::Label *position = nullptr;
    };
    void blank(shell::Label *Words::*which) const;

    const bool m_inLayout;
    PerLane<Words> m_words;
};

} // namespace zev::overlay
