#include "tools/zevctl/screens.h"
#include "faceoff/layout.h"
#include "overlay/variant.h"

#include <QFontMetrics>
#include <QPainter>

#include <span>

namespace zev::ctl {

namespace {

// A cell of the artwork that a label of automatic size sits in: its text
// may grow across the neighbouring cells, which looks wrong before the panel
// edge cuts it.
struct Cell
{
    const char *label;
    int left, right; // panel columns, inclusive
};

// The value strips of the run background (assets/runoverlayart.cpp).
constexpr Cell kRunCells[] = {
    {"lblVeiculoA", 7, 175},
    {"lblCategA", 219, 380},
    {"lblVeiculoB", 895, 1063},
    {"lblCategB", 1107, 1268},
};

struct Screen
{
    const char *program;
    std::span<const shell::ControlRow> layout;
    QSize client;
    std::span<const Cell> cells;
};

std::span<const Screen> screens()
{
    static const Screen table[] = {
        {"tempos-tv", overlay::temposTvVariant().window.layout, overlay::temposTvVariant().window.clientSize, kRunCells},
        {"tempos-tv-v3", overlay::temposTvV3Variant().window.layout, overlay::temposTvV3Variant().window.clientSize, {}},
        {"class-tv", overlay::classTvVariant().window.layout, overlay::classTvVariant().window.clientSize, kRunCells},
        {"tela-lista", faceoff::faceoffProfile().layout, faceoff::faceoffProfile().clientSize, {}},
    };
    return table;
}

const Screen *screen(const QString &program)
{
    for (const Screen &s : screens())
        if (program == QLatin1String(s.program))
            return &s;
    return nullptr;
}

const shell::ControlRow *findRow(const Screen &s, const char *name)
{
    for (const shell::ControlRow &control : s.layout)
        if (qstrcmp(control.name, name) == 0)
            return &control;
    return nullptr;
}

// The panel a control lies on, in window coordinates, not cut to the client area.
QRect wholePanel(const Screen &s, const shell::ControlRow &control)
{
    QPoint origin;
    QSize size = s.client;
    bool first = true;
    for (const char *parent = control.parent; parent;) {
        const shell::ControlRow *panel = findRow(s, parent);
        if (!panel)
            break;
        if (first)
            size = panel->geometry.size();
        first = false;
        origin += panel->geometry.topLeft();
        parent = panel->parent;
    }
    return QRect(origin, size);
}

// The panel a control lies on, in window coordinates.
QRect panelInWindow(const Screen &s, const shell::ControlRow &control)
{
    return wholePanel(s, control).intersected(QRect(QPoint(0, 0), s.client));
}

int labelFlags(const shell::ControlRow &label)
{
    const int horizontal = label.align == shell::Align::Left ? Qt::AlignLeft
        : label.align == shell::Align::Right                 ? Qt::AlignRight
                                                      : Qt::AlignHCenter;
    return horizontal | Qt::AlignTop | Qt::TextShowMnemonic | (label.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// Where the text's ink lands when the label draws it in `box`, left uncut.
QRect inkRect(const QFont &font, int flags, const QRect &box, const QString &text)
{
    const QRect laidOut = QFontMetrics(font).boundingRect(box, flags, text);
    const int pad = font.pixelSize();
    const QRect canvas = laidOut.united(box).adjusted(-pad, -pad, pad, pad);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(-canvas.topLeft());
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, flags | Qt::TextDontClip, text);
    }
    // Faint anti-aliased edges do not count as lost text.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 128)
                continue;
            top = qMin(top, y), bottom = qMax(bottom, y), left = qMin(left, x), right = qMax(right, x);
        }
    }
    if (bottom < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(canvas.topLeft());
}

// Ink beyond the limit. The last line's descenders may dip under a label's
// box by design (the same for every text in it); only lost letters count.
int beyond(const QRect &ink, const QRect &limit, int descent)
{
    if (ink.isNull())
        return 0;
    const int across = qMax(limit.left() - ink.left(), ink.right() - limit.right());
    const int down = qMax(limit.top() - ink.top(), ink.bottom() - limit.bottom());
    return qMax(0, qMax(across, down > descent ? down : 0));
}

} // namespace

std::optional<ScreenControl> screenControl(const char *program, const char *name)
{
    const Screen *s = screen(QLatin1String(program));
    const shell::ControlRow *control = s ? findRow(*s, name) : nullptr;
    if (!control || !control->visible)
        return std::nullopt;
    return ScreenControl{QLatin1String(program), control, panelInWindow(*s, *control)};
}

QRect designRect(const char *program, const char *name)
{
    const Screen *s = screen(QLatin1String(program));
    const shell::ControlRow *control = s ? findRow(*s, name) : nullptr;
    return control ? control->geometry.translated(wholePanel(*s, *control).topLeft()) : QRect();
}

TextFit fitText(const ScreenControl &label, const QString &text)
{
    const shell::ControlRow &row = *label.row;
    const QFont font = shell::onAirFont(row.fontPx, row.bold);
    // The part of the panel on screen, in the panel's own coordinates.
    const QRect panel(QPoint(0, 0), label.panel.size());

    if (!row.autoSize) {
        const QRect box = row.geometry;
        const int cut = beyond(inkRect(font, labelFlags(row), box, text), box.intersected(panel), QFontMetrics(font).descent());
        return {.pastCell = 0, .cut = cut, .room = box.width()};
    }
    // A label of automatic size takes its text's width and keeps its left
    // edge, or its right edge when right-aligned: only columns matter.
    const int width = qMax(1, QFontMetrics(font).size(Qt::TextShowMnemonic | Qt::TextSingleLine, text).width());
    const QRect &design = row.geometry;
    const int left = row.align == shell::Align::Right ? design.right() + 1 - width : design.left();
    const int right = left + width - 1;
    const auto past = [&](int from, int to) { return qMax(0, qMax(from - left, right - to)); };

    int cellLeft = panel.left(), cellRight = panel.right();
    for (const Cell &c : screen(label.program)->cells)
        if (qstrcmp(c.label, row.name) == 0)
            cellLeft = c.left, cellRight = c.right;
    return {.pastCell = past(cellLeft, cellRight), .cut = past(panel.left(), panel.right()),
            .room = cellRight - qMax(cellLeft, left) + 1};
}

} // namespace zev::ctl
