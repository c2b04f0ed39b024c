#pragma once
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <optional>

namespace zev::shell {

// What a screen shows, drawn over nothing at all: an ARGB32 premultiplied
// picture whose alpha is the screen's opacity. Built with the alpha finish,
// the screen's backdrop leaves alpha 0.
QImage renderAlpha(QWidget &screen);

// One of the two output windows: borderless, the size of the screen, showing
// its picture.
class OutputView : public QWidget
{
    Q_OBJECT
public:
    OutputView(QWidget &screen, const QString &role);
    const QImage &picture() const { return m_picture; }
    QImage &picture() { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void forward(QMouseEvent *event);

    QWidget &m_screen;
    QImage m_picture; // Format_RGB32 (the fill's shares the frame's pixels)
};

// A screen shown on a keyer's fill and key inputs instead of on the key
// colour. The screen itself stays a window that Qt paints and lays out but
// the window system never sees; whatever part of it would be painted is
// rendered with true alpha instead, and that one frame feeds both windows:
// the fill (the picture premultiplied over black) and the key (its opacity
// as grey, white where opaque). Mouse clicks on the fill window reach the
// screen's controls under them.
class FillKeyOutput : public QObject
{
    Q_OBJECT
public:
    FillKeyOutput(QWidget &screen, std::optional<QPoint> fillAt, std::optional<QPoint> keyAt);
    ~FillKeyOutput() override;

    // Shows both windows in their places and the screen off screen.
    void show();
    OutputView &fillWindow() { return m_fill; }
    OutputView &keyWindow() { return m_key; }
    const QImage &frame() const { return m_frame; }

    // Delivers a frame still waiting to both windows now. Code that holds the
    // thread between frames (the reveal) calls it after each repaint.
    static void presentPending();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void markDirty(const QRegion &region);
    void present();
    void fitToScreen();
    void place(std::optional<QPoint> fillAt, std::optional<QPoint> keyAt);

    QWidget &m_screen;
    OutputView m_fill;
    OutputView m_key;
    QImage m_frame; // ARGB32 premultiplied, the screen as last presented
    QRegion m_dirty;
    bool m_presentPosted = false;
    std::optional<QPoint> m_fillAt;
    std::optional<QPoint> m_keyAt;
};

} // namespace zev::shell
