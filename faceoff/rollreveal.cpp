/*
 * Rolls a widget into view by masking it to a growing rectangle, painting and presenting each
 * frame at once. visiblePart works out the rectangle for a given progress. run drives the frames
 * and counts paint events through an event filter, then reports that count in finished.
 */
#include "faceoff/rollreveal.h"
#include "core/shell/fillkey.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <thread>

namespace zev::faceoff {

QRect visiblePart(const QRect &area, Roll roll, double progress)
{
    const double share = std::clamp(progress, 0.0, 1.0);
    const int height = int(std::lround(area.height() * share));
    switch (roll) {
    case Roll::TopDown:
        return {area.left(), area.top(), area.width(), height};
    case Roll::BottomUp:
        // bottom() is top + height - 1, hence the + 1. For an area with top 0 and height 620: 619
        // + 1 - 620 gives 0 at full height.
        return {area.left(), area.bottom() + 1 - height, area.width(), height};
    case Roll::FromCentre: {
        const int width = int(std::lround(area.width() * share));
        // Width and height grow together around the centre. At progress 0.5, a 260x321 area shows
        // 130x161 (160.5 rounds up), offset by (65, 80).
        return {area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height};
    }
    }
    return area;
}

void RollReveal::run(QWidget *widget, Roll roll, std::chrono::milliseconds duration)
{
    // A widget on show must vanish now, not when the event loop next runs.
    widget->hide();
    if (QWidget *parent = widget->parentWidget())
        parent->repaint(widget->geometry());
    shell::FillKeyOutput::presentPending();

    // Reset so that finished reports only this run's paints.
    m_paints = 0;
    widget->installEventFilter(this);
    QElapsedTimer clock;
    clock.start();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1;; ++frame) {
        // Frames are timed from the start, not from the previous frame, so a slow paint does not
        // push later frames back.
        std::this_thread::sleep_until(start + frame * kFramePeriod);
        // Progress comes from the clock, not the frame count, so a slow frame shortens what
        // follows instead of lengthening the roll. The last frame is painted at progress 1 or
        // more, which visiblePart clamps to the full area.
        const double progress = double(clock.nsecsElapsed()) / std::chrono::nanoseconds(duration).count();
        paintFrame(widget, visiblePart(widget->rect(), roll, progress));
        if (progress >= 1.0)
            break;
    }
    widget->removeEventFilter(this);
    // Dropping the mask leaves the whole widget shown after the roll.
    widget->clearMask();
    Q_EMIT finished(widget, m_paints, clock.elapsed());
}

void RollReveal::paintFrame(QWidget *widget, const QRect &visible)
{
    if (visible.isEmpty())
        return; // an empty mask would mean no mask at all
    widget->setMask(visible);
    widget->show();
    widget->repaint();
    shell::FillKeyOutput::presentPending();
    Q_EMIT framePainted(widget, visible);
}

bool RollReveal::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_paints;
    return false;
}

} // namespace zev::faceoff
