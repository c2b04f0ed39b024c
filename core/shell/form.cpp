/*
 * Builds a window's controls from a layout table, one row at a time and in row order. Each row's
 * parent is found by object name among the controls already built, so a panel's row must come
 * before the rows placed in it. Labels take their geometry inside create, before their text and
 * auto-size are set, which is why buildForm sets geometry only for the other kinds. Once every row
 * is built, the windowed controls are raised in row order, so within a panel they end up above the
 * labels and pictures drawn there.
 */
#include "core/shell/form.h"
#include "core/shell/diagviews.h"

namespace zev::shell {

static QWidget *create(const ControlRow &row, QWidget *parent, artwork::Finish finish)
{
    // Converted once here and used by the label, memo, check box and button cases.
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Panel:
        return new Panel(parent, finish);
    case Kind::Label: {
        auto *label = new Label(parent);
        // A fontPx of 0 sets no font, so the label keeps the one it inherits.
        if (row.fontPx)
            label->setFont(onAirFont(row.fontPx, row.bold));
        label->setAlignment(row.align);
        label->setWordWrap(row.wrap);
        label->setColour(QColor::fromRgb(row.colour));
        label->setGeometry(row.geometry);
        label->setText(text);
        label->setAutoSize(row.autoSize);
        return label;
    }
    case Kind::Picture: {
        auto *picture = new Picture(parent);
        picture->setFit(row.fit);
        picture->setTransparent(row.transparent);
        return picture;
    }
    case Kind::Memo:
        return new LogView(text, parent);
    case Kind::List:
        return new RecordList(parent);
    case Kind::CheckBox:
        return new QCheckBox(text, parent);
    case Kind::Button:
        return new QPushButton(text, parent);
    }
    return nullptr;
}

static void drawTextUnsmoothed(QWidget *widget)
{
    QFont font = widget->font();
    // ORs NoAntialias into the current strategy, so any strategy bits already set on the font are
    // kept.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    widget->setFont(font);
}

static bool isWindowed(Kind kind)
{
    // Panels, memos, lists, check boxes and buttons count as windowed; only labels and pictures do
    // not.
    return kind != Kind::Label && kind != Kind::Picture;
}

void buildForm(QWidget *root, std::span<const ControlRow> controls, artwork::Finish finish)
{
    QList<QWidget *> windowed;
    for (const ControlRow &row : controls) {
        // Looked up through control, which asserts, so a parent named by a later row or not at all
        // is a programming error.
        QWidget *parent = row.parent ? control<QWidget>(root, QString::fromUtf8(row.parent)) : root;
        QWidget *widget = create(row, parent, finish);
        widget->setObjectName(QString::fromUtf8(row.name));
        if (row.kind != Kind::Label)
            widget->setGeometry(row.geometry);
        widget->setVisible(row.visible);
        // The flag takes effect only with the key-colour finish; with the alpha finish the text
        // stays smoothed.
        if (row.onKeyColour && finish == artwork::Finish::KeyColour)
            drawTextUnsmoothed(widget);
        if (isWindowed(row.kind))
            windowed.append(widget);
    }
    for (QWidget *widget : std::as_const(windowed))
        widget->raise();
}

} // namespace zev::shell
