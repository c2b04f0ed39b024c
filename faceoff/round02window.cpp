/*
 * Builds a top-level window in the shell key colour, lays out its controls from round02Layout, and
 * fills its imgLista picture with a drawn ten-row pairing-list mock-up at the window's client
 * size.
 */
#include "faceoff/round02window.h"
#include "core/shell/form.h"
#include "faceoff/layout.h"

#include <QPainter>

namespace zev::faceoff {

QImage pairingListMockUp(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(shell::kKeyColour);
    QPainter painter(&image);
    painter.setFont(shell::onAirFont(28, true));
    // Rows start at y 300, one every 56 pixels; each bar is 48 high, leaving an 8-pixel gap, and
    // spans the middle three fifths, e.g. width 1000 gives x 200, width 600.
    constexpr int kRows = 10, kRowHeight = 56, kTop = 300;
    const QRect row(size.width() / 5, kTop, size.width() * 3 / 5, kRowHeight - 8);
    for (int i = 0; i < kRows; ++i) {
        const QRect bar = row.translated(0, i * kRowHeight);
        painter.fillRect(bar, QColor(10, 30, 80));
        painter.setPen(Qt::white);
        // The row number is padded to two digits: the first bar reads 01, the last 10.
        painter.drawText(bar, Qt::AlignCenter, QStringLiteral("%1   PILOTO A   x   PILOTO B").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    return image;
}

Round02Window::Round02Window(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmRound02"));
    setWindowTitle(QStringLiteral("ZEV - Tela Lista"));
    setAutoFillBackground(true);
    setPalette(QPalette(QColor::fromRgb(shell::kKeyColour)));
    resize(kRound02ClientSize);
    shell::buildForm(this, round02Layout());
    // Runs after buildForm so that the named picture control already exists.
    shell::control<shell::Picture>(this, QStringLiteral("imgLista"))->setPicture(pairingListMockUp(kRound02ClientSize));
}

} // namespace zev::faceoff
