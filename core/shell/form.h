#pragma once
#include "core/shell/widgets.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <span>

namespace zev::shell {

enum class Kind { Panel, Label, Picture, Memo, List, CheckBox, Button };

// One row of a layout table: one control of a window. A window is built from
// its table in row order, which is also the drawing order within each panel.
struct ControlRow
{
    const char *name;
    Kind kind;
    const char *parent = nullptr;  // objectName of the parent panel; none: the window itself
    QRect geometry;
    const char *text = "";         // design text (label, memo first line, caption)
    bool visible = true;
    // Text drawn straight on the key colour is not smoothed: every pixel is the
    // key colour or the text's own, so the keyer leaves no pink fringe. Over
    // alpha it is smoothed like any other text.
    bool onKeyColour = false;
    // Labels
    int fontPx = 0;                // 0: the window's default font
    bool bold = false;
    Align align = Align::Left;
    bool autoSize = false;
    bool wrap = false;
    QRgb colour = qRgb(255, 255, 255);
    // Pictures
    Fit fit = Fit::OwnSize;
    bool transparent = false;
};

// Builds a table of controls under `root`. Windowed controls (panels, memos,
// lists, check boxes, buttons) lie above the labels and pictures of their panel.
void buildForm(QWidget *root, std::span<const ControlRow> controls, artwork::Finish finish = artwork::Finish::KeyColour);

// Looks a control up by name; a missing one is a programming error.
template <typename T>
T *control(const QWidget *root, const QString &name)
{
    T *found = root->findChild<T *>(name);
    Q_ASSERT_X(found, "control", qPrintable(name));
    return found;
}

} // namespace zev::shell
