#include "overlay/starttree.h"
#include "core/shell/form.h"

#include <QCheckBox>

namespace zev::overlay {

namespace {

// In the order of Lamp.
constexpr const char *kLampNames[kLamps] = {"imgPre", "imgStage", "imgStart", "imgDescla", "imgQue", "imgGanhou"};

// The order in which the lamps-off record and the clearing put a side's pictures out.
constexpr Lamp kPutOutOrder[] = {Lamp::Disqualified, Lamp::Winner, Lamp::RedLight,
                                 Lamp::PreStage,     Lamp::Stage,  Lamp::Start};

} // namespace

StartTree::StartTree(const QWidget *window) : m_cameraBox(shell::control<QCheckBox>(window, QStringLiteral("ckCameraPos")))
{
    for (const Side side : kBothSides)
        for (int which = 0; which < kLamps; ++which)
            m_lamps[side][size_t(which)] = shell::control<shell::Picture>(window, sideName(kLampNames[which], side));
}

// Read at every key: lamps lit before the operator ticks it stay where they were lit.
bool StartTree::cameraBeyondTree() const
{
    return m_cameraBox->isChecked();
}

void StartTree::setLamp(Lane lane, Lamp which, bool lit)
{
    lamp(sideFor(lane), which)->setVisible(lit);
}

void StartTree::showMark(Lane lane, Lamp mark)
{
    lamp(ownSide(lane), mark)->show();
}

void StartTree::putOut(Side side)
{
    for (const Lamp which : kPutOutOrder)
        lamp(side, which)->hide();
}

} // namespace zev::overlay
