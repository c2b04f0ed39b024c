/*
 * Hides the reveal panels when the 6000 ms count of tmrEsconde ends, then tells the window through
 * panelsHidden.
 */
#include "faceoff/hidetimer.h"
#include "faceoff/layout.h"

namespace zev::faceoff {

HideTimer::HideTimer(QWidget *window) : m_window(window)
{
    shell::setUpTimer(m_timer, window, "tmrEsconde", 6000);
    connect(&m_timer, &QTimer::timeout, this, &HideTimer::tmrEscondeTimer);
}

void HideTimer::arm()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void HideTimer::hidePanels()
{
    for (const RevealStep &step : revealSteps())
        shell::control<QWidget>(m_window, QString::fromLatin1(step.panel))->hide();
}

void HideTimer::tmrEscondeTimer()
{
    // Stopped first, so each arm leads to a single hide and the next arm starts a fresh count.
    m_timer.stop();
    hidePanels();
    Q_EMIT panelsHidden();
}

} // namespace zev::faceoff
