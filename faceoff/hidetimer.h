#pragma once
#include <QObject>
#include <QTimer>

class QWidget;

namespace zev::faceoff {

// Takes the revealed panels away 6 s after a reveal (tmrEsconde, the window's
// child under that name).
class HideTimer : public QObject
{
    Q_OBJECT
public:
    explicit HideTimer(QWidget *window);

    const QTimer &timer() const { return m_timer; }
    // A running count keeps what it has left: the panels go when it ends.
    void arm();
    void hidePanels();
    void tmrEscondeTimer();

Q_SIGNALS:
    void panelsHidden();

private:
    QWidget *const m_window;
    QTimer m_timer;
};

} // namespace zev::faceoff
