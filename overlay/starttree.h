#pragma once
#include "overlay/sides.h"

class QCheckBox;

namespace zev::overlay {

// The start tree: the lamp boxes of both sides and the operator's camera box.
// A lane's lamps light on its own side, or on the other side while the camera
// stands beyond the tree; the result marks always stay on the lane's own side.
class StartTree
{
public:
    explicit StartTree(const QWidget *window);

    bool cameraBeyondTree() const;
    // Where a lane's mirrored items go.
    Side sideFor(Lane lane) const { return cameraBeyondTree() ? otherSide(ownSide(lane)) : ownSide(lane); }

    void setLamp(Lane lane, Lamp lamp, bool lit);
    void showMark(Lane lane, Lamp mark);
    void putOut(Side side);

private:
    shell::Picture *lamp(Side side, Lamp which) const { return m_lamps[side][size_t(which)]; }

    QCheckBox *const m_cameraBox;
    PerSide<std::array<shell::Picture *, kLamps>> m_lamps;
};

} // namespace zev::overlay
