#pragma once
#include "tools/zevctl/console.h"
#include "overlay/sides.h"

#include <QImage>
#include <QStringList>

class QWidget;

namespace zev::ctl {

// How the key colour comes out in a picture.
enum class Background {
    Key,         // as the mixer gets it
    Transparent, // the screen built for a keyer's fill and key, rendered with true alpha
};

// The picture of a window as the program paints it on screen. Every picture
// the renderer writes comes from here.
QImage renderWindow(QWidget &window, Background background);

struct RenderOptions
{
    ConsoleOptions console;
    QString outDir;
    Background background = Background::Key;
    QString screen; // only this program's pictures; empty: every program's
};

// What a render wrote, and the lines the programs wrote meanwhile into their
// hidden failure log (a photo that did not load shows as none in the picture).
struct Rendered
{
    QStringList files;
    QStringList logged;
};

// Each starts the programs it needs as their entry points do, pointed at the
// console's database, and hands them the records the console would send.
// A render that cannot be made (no console, no database, an unknown vehicle,
// no page, a folder that cannot be written) throws Failure.

// The programs whose pictures a pairing and the classification pages are.
QStringList pairingScreens();
QStringList classificationScreens();

// tempos-tv, tempos-tv-v3 and tela-lista after the "Alinhar" of the pairing,
// and after `records` (a block of feed records) when given.
Rendered renderPairing(const RenderOptions &options, int codeA, int codeB, const QString &records = {});
// Every classification page, or the one of `category`, as tempos-tv and
// class-tv show them.
Rendered renderClassification(const RenderOptions &options, const QString &category = {});
// A contact sheet of every vehicle: its lane panel and face-off card.
Rendered renderField(const RenderOptions &options);

// A text from the database as a part of a file name: plain letters, digits
// and dashes; empty when nothing of it is left.
QString fileNamePart(const QString &text);

// Where a lane's panel lies in tempos-tv's window: the lane's strip of the
// run background with its photo, from the window's edge.
QRect lanePanelRect(overlay::Lane lane);
// Where a lane's competitor card lies in tela-lista's window.
QRect cardRect(overlay::Lane lane);

// The contact sheet's layout: one cell per vehicle, in rows, each with its
// caption, its lane panel and its card below it.
class FieldSheet
{
public:
    static constexpr int kColumns = 6;
    static constexpr int kMaxCells = 36; // a larger field takes several sheets

    FieldSheet(QSize lanePanel, QSize card, int cells);

    QSize size() const;
    QRect captionAt(int cell) const;
    QRect laneAt(int cell) const;
    QRect cardAt(int cell) const;

private:
    QPoint cellOrigin(int cell) const;

    QSize m_lane;
    QSize m_card;
    QSize m_cell;
    int m_cells;
};

} // namespace zev::ctl
