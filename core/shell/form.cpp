#include "form.h"
#include "diagviews.h"

namespace zev {

static QWidget *create(const ControlSpec &spec, QWidget *parent)
{
    const QString text = QString::fromUtf8(spec.text);
    switch (spec.kind) {
    case Kind::Panel:
        return new Panel(parent);
    case Kind::Label: {
        auto *label = new Label(parent);
        if (spec.fontPx)
            label->setFont(onAirFont(spec.fontPx, spec.bold));
        label->setAlignment(spec.align);
        label->setWordWrap(spec.wrap);
        label->setColour(QColor::fromRgb(spec.colour));
        label->setGeometry(spec.geometry);
        label->setText(text);
        label->setAutoSize(spec.autoSize);
        return label;
    }
    case Kind::Picture: {
        auto *picture = new Picture(parent);
        picture->setFit(spec.fit);
        picture->setTransparent(spec.transparent);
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

static bool isWindowed(Kind kind)
{
    return kind != Kind::Label && kind != Kind::Picture;
}

void buildForm(QWidget *root, std::span<const ControlSpec> controls)
{
    QList<QWidget *> windowed;
    for (const ControlSpec &spec : controls) {
        QWidget *parent = spec.parent ? control<QWidget>(root, QString::fromUtf8(spec.parent)) : root;
        QWidget *widget = create(spec, parent);
        widget->setObjectName(QString::fromUtf8(spec.name));
        if (spec.kind != Kind::Label)
            widget->setGeometry(spec.geometry);
        widget->setVisible(spec.visible);
        if (isWindowed(spec.kind))
            windowed.append(widget);
    }
    for (QWidget *widget : std::as_const(windowed))
        widget->raise();
}

} // namespace zev
