#pragma once
#include "assets/artwork.h"

#include <QImage>
#include <QWidget>

namespace zev::shell {

inline constexpr QRgb kKeyColour = qRgb(255, 0, 255);

// What shows where nothing is drawn: the key colour, or nothing at all.
inline QColor backdrop(artwork::Finish finish)
{
    return finish == artwork::Finish::Alpha ? QColor(Qt::transparent) : QColor::fromRgb(kKeyColour);
}

enum class Align { Left, Center, Right };

// An on-air label: transparent, plain text only (never rich text), "&"
// underlines the next character and "&&" draws one. A label of automatic
// size takes the size of its text and keeps its left edge, or its right edge
// when right-aligned; a fixed one cuts what does not fit.
class Label : public QWidget
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setAlignment(Align align) { m_align = align; update(); }
    void setAutoSize(bool on) { m_autoSize = on; fitToText(); }
    void setWordWrap(bool on) { m_wrap = on; update(); }
    void setColour(QColor colour) { m_colour = colour; update(); }
    Align alignment() const { return m_align; }
    bool autoSize() const { return m_autoSize; }

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;

private:
    void fitToText();
    int flags() const;

    QString m_text;
    Align m_align = Align::Left;
    bool m_autoSize = false;
    bool m_wrap = false;
    QColor m_colour = Qt::white;
};

enum class Fit {
    OwnSize,  // from the top-left corner, cut at the edges
    AutoSize, // the control takes the picture's size
    Shrink,   // scaled down to fit when larger, centred
    Stretch,  // scaled up or down to fit, centred
};

// A picture control. Drawn transparent, an opaque bitmap (isBitmap) leaves out
// every pixel of its bottom-left pixel's colour, scaled or not; every other
// kind, and a bitmap with an alpha channel, keeps its own transparency.
class Picture : public QWidget
{
    Q_OBJECT
public:
    explicit Picture(QWidget *parent = nullptr);

    void setPicture(const QImage &image);
    void clear();
    bool isEmpty() const { return m_image.isNull(); }
    const QImage &picture() const { return m_image; }
    void setFit(Fit fit) { m_fit = fit; update(); }
    void setTransparent(bool on) { m_transparent = on; setPicture(m_source); }

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    QRect targetRect() const;

    QImage m_source;
    QImage m_image;  // as drawn: without its bottom-left colour when keyed
    QImage m_scaled; // cache for the current target size
    Fit m_fit = Fit::OwnSize;
    bool m_transparent = false;
    bool m_keyed = false; // drawn transparent, and an opaque bitmap
};

// A panel: no bevel, no caption, filled with the backdrop.
class Panel : public QWidget
{
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr, artwork::Finish finish = artwork::Finish::KeyColour);
};

// Fills the widget with the backdrop wherever its children do not draw.
void fillWithBackdrop(QWidget *widget, artwork::Finish finish);

QFont onAirFont(int pixelSize, bool bold);

} // namespace zev::shell
