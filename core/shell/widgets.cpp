#include "core/shell/widgets.h"
#include "core/picture/picturefiles.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace zev::shell {

QFont onAirFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Futura Md BT"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // The substitute typeface's bold asks for a ligature it does not have
    // ("rt" came out as a missing-glyph box); plain glyphs are what we want.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

Label::Label(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    fitToText();
    update();
}

int Label::flags() const
{
    const int horizontal = m_align == Align::Left ? Qt::AlignLeft : m_align == Align::Right ? Qt::AlignRight
                                                                                            : Qt::AlignHCenter;
    return horizontal | Qt::AlignTop | Qt::TextShowMnemonic | (m_wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

void Label::fitToText()
{
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(font());
    const QSize size(qMax(1, metrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, m_text).width()), metrics.height());
    const int left = m_align == Align::Right ? geometry().right() + 1 - size.width() : x();
    setGeometry(left, y(), size.width(), size.height());
}

// Another font, or the same without smoothing, may take another width.
void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

void Label::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.setFont(font());
    painter.drawText(rect(), flags(), m_text);
}

Picture::Picture(QWidget *parent) : QWidget(parent) {}

// One pass over the pixels: three to four times as fast as Qt's
// createMaskFromColor with setAlphaChannel on large pictures (bench/colour_key).
static QImage colourKeyed(const QImage &source)
{
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyed.pixel(0, keyed.height() - 1) | 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return keyed;
}

// Scaled from the drawn pixels alone: each pixel on screen takes the mean
// colour of the picture's drawn pixels under it, and is drawn when they cover
// at least half of it. Nothing blends with the left-out colour or with the
// key colour behind, so no rim of either fringes the edge.
static QImage scaledKeyed(const QImage &keyed, QSize size)
{
    QImage scaled = keyed.convertToFormat(QImage::Format_RGBA64_Premultiplied)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < scaled.height(); ++y) {
        auto *line = reinterpret_cast<QRgba64 *>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x)
            line[x].setAlpha(line[x].alpha() >= 0x8000 ? 0xFFFF : 0);
    }
    return scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void Picture::setPicture(const QImage &image)
{
    m_source = image;
    m_keyed = m_transparent && !image.isNull() && picture::isBitmap(image) && !image.hasAlphaChannel();
    m_image = m_keyed ? colourKeyed(image) : image;
    m_scaled = QImage();
    if (m_fit == Fit::AutoSize && !m_image.isNull())
        resize(m_image.size());
    update();
}

void Picture::clear()
{
    setPicture(QImage());
}

QRect Picture::targetRect() const
{
    const QSize own = m_image.size();
    if (m_fit == Fit::OwnSize || m_fit == Fit::AutoSize)
        return QRect(QPoint(0, 0), own);
    QSize drawn = own;
    if (m_fit == Fit::Stretch || own.width() > width() || own.height() > height())
        drawn = own.scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
}

void Picture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    const QRect target = targetRect();
    if (target.isEmpty())
        return;
    if (target.size() == m_image.size()) {
        QPainter(this).drawImage(target.topLeft(), m_image);
        return;
    }
    if (m_scaled.size() != target.size())
        m_scaled = m_keyed ? scaledKeyed(m_image, target.size())
                           : m_image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter(this).drawImage(target.topLeft(), m_scaled);
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void Picture::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

Panel::Panel(QWidget *parent, artwork::Finish finish) : QWidget(parent)
{
    fillWithBackdrop(this, finish);
}

void fillWithBackdrop(QWidget *widget, artwork::Finish finish)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, backdrop(finish));
    widget->setPalette(palette);
}

} // namespace zev::shell
