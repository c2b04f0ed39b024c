/*
 * Moves both cover panels together, and only when the stored choice equals the choice a call
 * names, so an unset choice leaves them untouched.
 */
#include "overlay/timescovers.h"
#include "core/shell/form.h"

namespace zev::overlay {

TimesCovers::TimesCovers(const QWidget *window)
    : m_coverA(shell::control<QWidget>(window, QStringLiteral("pnlEscondeA"))),
      m_coverB(shell::control<QWidget>(window, QStringLiteral("pnlEscondeB")))
{
}

void TimesCovers::applyRule()
{
    setIfChosen(ShowTimes::Yes, false);
    setIfChosen(ShowTimes::No, true);
}

void TimesCovers::putUpIfChosen()
{
    setIfChosen(ShowTimes::No, true);
}

void TimesCovers::takeDown()
{
    m_coverA->hide();
    m_coverB->hide();
}

void TimesCovers::setIfChosen(ShowTimes choice, bool up)
{
    // With the choice No, applyRule's first call returns here and its second call puts both covers
    // up.
    if (m_showTimes != choice)
        return;
    m_coverA->setVisible(up);
    m_coverB->setVisible(up);
}

} // namespace zev::overlay
