#include "timescovers.h"
#include "form.h"

namespace zev {

TimesCovers::TimesCovers(const QWidget *window)
    : m_coverA(control<QWidget>(window, QStringLiteral("pnlEscondeA"))),
      m_coverB(control<QWidget>(window, QStringLiteral("pnlEscondeB")))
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
    if (m_showTimes != choice)
        return;
    m_coverA->setVisible(up);
    m_coverB->setVisible(up);
}

} // namespace zev
