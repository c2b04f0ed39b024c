#pragma once
#include <QObject>
#include <QRect>

#include <chrono>

class QWidget;

namespace zev::faceoff {

// Where the visible part of a widget grows from while it rolls into view.
enum class Roll {
    TopDown,    // from its top edge downward
    BottomUp,   // from its bottom edge upward
    FromCentre, // outward from its centre
};

// The part of `area` that shows at `progress` (0 to 1) of a roll.
QRect visiblePart(const QRect &area, Roll roll, double progress);

// Brings a widget into view frame by frame: its content stays in place while
// the visible part grows. It holds the thread for the whole duration and lets
// no other event run meanwhile, so no feed record or timer tick can cut into a
// reveal on air; each frame is painted and flushed at once.
class RollReveal : public QObject
{
    Q_OBJECT
public:
    // About the refresh rate of the mixer's input: more frames would not be seen.
    static constexpr std::chrono::microseconds kFramePeriod{16'667};

    // Hides the widget, rolls it in over `duration`, and leaves it shown.
    void run(QWidget *widget, Roll roll, std::chrono::milliseconds duration);

Q_SIGNALS:
    void framePainted(QWidget *widget, const QRect &visible);
    void finished(QWidget *widget, int paintedFrames, qint64 elapsedMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintFrame(QWidget *widget, const QRect &visible);

    int m_paints = 0;
};

} // namespace zev::faceoff
