#include "core/shell/fillkey.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>

namespace zev::shell {

namespace {

// Paint events that come from our own render: they draw, the others are
// collected and rendered when the frame is presented.
int g_rendering = 0;

const QEvent::Type kPresentEvent = QEvent::Type(QEvent::registerEventType());

void renderInto(QImage &frame, QWidget &screen, const QRegion &region)
{
    {
        QPainter clear(&frame);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.setClipRegion(region);
        clear.fillRect(frame.rect(), Qt::transparent);
    }
    ++g_rendering;
    const auto done = qScopeGuard([] { --g_rendering; });
    screen.render(&frame, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
}

// The opacity as grey. A loop the compiler turns into vector code (this file
// is built with -O3): on a whole screen it is most of a present.
void keyLine(const QRgb *__restrict in, QRgb *__restrict out, int pixels)
{
    for (int x = 0; x < pixels; ++x) {
        const quint32 alpha = in[x] >> 24;
        out[x] = 0xFF000000u | alpha << 16 | alpha << 8 | alpha;
    }
}

void writeKey(const QImage &frame, const QRect &area, QImage &key)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        keyLine(reinterpret_cast<const QRgb *>(frame.constScanLine(y)) + area.left(),
                reinterpret_cast<QRgb *>(key.scanLine(y)) + area.left(), area.width());
}

QImage blank(QSize size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(format == QImage::Format_RGB32 ? QColor(Qt::black) : QColor(Qt::transparent));
    return image;
}

} // namespace

QImage renderAlpha(QWidget &screen)
{
    QImage frame = blank(screen.size(), QImage::Format_ARGB32_Premultiplied);
    renderInto(frame, screen, QRegion(frame.rect()));
    return frame;
}

OutputView::OutputView(QWidget &screen, const QString &role) : m_screen(screen)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("%1 (%2)").arg(screen.windowTitle(), role));
    setObjectName(role);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OutputView::paintEvent(QPaintEvent *event)
{
    QPainter(this).drawImage(event->rect(), m_picture, event->rect());
}

void OutputView::forward(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    QWidget *target = m_screen.childAt(at);
    if (!target)
        target = &m_screen;
    const QPointF local = target->mapFrom(&m_screen, event->position());
    QMouseEvent copy(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
}

void OutputView::mousePressEvent(QMouseEvent *event) { forward(event); }
void OutputView::mouseReleaseEvent(QMouseEvent *event) { forward(event); }
void OutputView::mouseDoubleClickEvent(QMouseEvent *event) { forward(event); }

// Closing either output closes the program, as closing its window does.
void OutputView::closeEvent(QCloseEvent *event)
{
    event->setAccepted(m_screen.close());
}

FillKeyOutput::FillKeyOutput(QWidget &screen, std::optional<QPoint> fillAt, std::optional<QPoint> keyAt)
    : m_screen(screen), m_fill(screen, QStringLiteral("fill")), m_key(screen, QStringLiteral("key")),
      m_fillAt(fillAt), m_keyAt(keyAt)
{
    m_screen.setAttribute(Qt::WA_DontShowOnScreen);
    fitToScreen();
    QCoreApplication::instance()->installEventFilter(this);
}

FillKeyOutput::~FillKeyOutput()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void FillKeyOutput::show()
{
    m_screen.show();
    place(m_fillAt, m_keyAt);
    m_fill.show();
    m_key.show();
    markDirty(m_frame.rect());
    present();
}

// The fill centred like the window it stands for, the key to its right.
void FillKeyOutput::place(std::optional<QPoint> fillAt, std::optional<QPoint> keyAt)
{
    QPoint fill = fillAt.value_or(QPoint());
    if (!fillAt) {
        if (const QScreen *screen = m_fill.screen()) {
            QRect area(QPoint(), m_fill.size());
            area.moveCenter(screen->availableGeometry().center());
            fill = area.topLeft();
        }
    }
    m_fill.move(fill);
    m_key.move(keyAt.value_or(fill + QPoint(m_fill.width(), 0)));
}

void FillKeyOutput::fitToScreen()
{
    const QSize size = m_screen.size();
    m_frame = blank(size, QImage::Format_ARGB32_Premultiplied);
    // The fill is the frame itself read without its alpha: premultiplied
    // colours are the picture over black, and nothing is copied for it.
    m_fill.picture() = QImage(m_frame.bits(), size.width(), size.height(), m_frame.bytesPerLine(), QImage::Format_RGB32);
    m_key.picture() = blank(size, QImage::Format_RGB32);
    for (OutputView *view : {&m_fill, &m_key})
        view->setFixedSize(size);
    markDirty(m_frame.rect());
}

bool FillKeyOutput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_screen && event->type() == QEvent::Resize) {
        fitToScreen();
        return false;
    }
    // The screen closed (from either output): both outputs go with it, and
    // with no window left the program ends, as when its one window closes.
    if (watched == &m_screen && event->type() == QEvent::Hide) {
        m_fill.close();
        m_key.close();
        return false;
    }
    if (event->type() != QEvent::Paint || g_rendering > 0 || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != &m_screen)
        return false;
    markDirty(static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(&m_screen, QPoint())));
    return true; // drawn when the frame is presented, over alpha
}

void FillKeyOutput::markDirty(const QRegion &region)
{
    m_dirty += region;
    if (m_presentPosted)
        return;
    m_presentPosted = true;
    QCoreApplication::postEvent(this, new QEvent(kPresentEvent));
}

void FillKeyOutput::customEvent(QEvent *event)
{
    if (event->type() == kPresentEvent)
        present();
}

void FillKeyOutput::presentPending()
{
    QCoreApplication::sendPostedEvents(nullptr, kPresentEvent);
}

void FillKeyOutput::present()
{
    m_presentPosted = false;
    const QRegion region = m_dirty & m_frame.rect();
    m_dirty = QRegion();
    if (region.isEmpty())
        return;
    renderInto(m_frame, m_screen, region);
    for (const QRect &area : region)
        writeKey(m_frame, area, m_key.picture());
    // Both flushed here, one after the other: no event runs between them.
    m_fill.repaint(region);
    m_key.repaint(region);
}

} // namespace zev::shell
