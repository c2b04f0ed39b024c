#pragma once
#include "core/shell/widgets.h"

#include <QObject>
#include <QTimer>
#include <array>

namespace zev::data {
class TDM;
}

namespace zev::overlay {

// The classification carousel: after a minute without feed, page after page
// of the open event's categories, each with its ten best valid times. It owns
// the idle countdown (tmrIntervalo) and the page timer (tmrResult); both are
// the window's children under those names, where the status socket finds them.
//
// Its ticks may fail (a database that is gone); they are called directly,
// never through a signal, so that a failure cannot unwind through Qt's frames
// other than the timer's own, which the application's event dispatch catches.
class Carousel : public QObject
{
    Q_OBJECT
public:
    Carousel(QWidget *window, data::TDM &dm);

    const QTimer &idleTimer() const { return m_idle; }
    const QTimer &pageTimer() const { return m_pages; }

    void startPages();
    // The pages go on from the category where they stand.
    void resumePages() { enable(m_pages); }
    void stopPages() { m_pages.stop(); }

    void restartIdleCountdown();
    void stopIdleCountdown() { m_idle.stop(); }
    // A running countdown keeps what it has left.
    void armIdleCountdown() { enable(m_idle); }

    // The idle tick starts the pages again from the first category, and keeps
    // ticking while the feed stays silent.
    void tmrIntervaloTimer() { startPages(); }
    void tmrResultTimer();
    void limpadadosClass();

Q_SIGNALS:
    void pageCleared();
    // The first page is due: the classification panel comes to the front.
    void pagesStarting();

private:
    struct PageRow
    {
        shell::Label *number, *name, *time;
    };
    static void enable(QTimer &timer);
    void showPageRow(int row, const QString &placa, const QString &piloto, double best);

    data::TDM &m_dm;
    QTimer m_idle;
    QTimer m_pages;
    shell::Label *const m_category;
    std::array<PageRow, 10> m_rows;
};

} // namespace zev::overlay
