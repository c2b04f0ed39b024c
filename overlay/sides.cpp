/*
 * Finds the labels and pictures of one screen side by control name and handles them as groups. The
 * name table has one row per Side and one entry per slot in Slot order. Left names end in A or
 * carry E, and right names end in B or carry D. findSideControls reads the table once, and the
 * TimeDisplay and SideControls methods then work only on the pointers it stored.
 */
#include "overlay/sides.h"
#include "core/shell/form.h"

namespace zev::overlay {

namespace {

// One slot's three control names: the value label, the caption label and the caption box picture.
struct TimeNames
{
    const char *value, *caption, *box;
};

// The caption controls carry E (left) or D (right) and their own spellings.
constexpr TimeNames kTimeNames[2][kSlots] = {
    {{"lblReaA", "lblERT", "imgERT"},
     {"lbl60A", "lblE60Pes", "imgE60pes"},
     {"lbl100A", "lblEParc02", "imgEParc02"},
     {"lblTPistaA", "lblEPista", "imgEPista"},
     {"lblVelA", "lblEkm", "imgEKm"},
     {"lblTTotalA", "lblEFim", "imgEFim"}},
    {{"lblReaB", "lblDRT", "imgDRT"},
     {"lbl60B", "lblD60pes", "imgD60Pes"},
     {"lbl100B", "lblDParc02", "imgDParc02"},
     {"lblTPistaB", "lblDPista", "imgDPista"},
     {"lblVelB", "lblDKm", "imgDKm"},
     {"lblTTotalB", "lblDFim", "imgDFim"}},
};

} // namespace

// For example, stem lblPiloto and Side::Right give lblPilotoB.
QString sideName(const char *stem, Side side)
{
    return QString::fromLatin1(stem) + QLatin1Char(side == Side::Left ? 'A' : 'B');
}

void TimeDisplay::show(const QString &text) const
{
    value->setText(text);
    value->show();
    caption->show();
    if (box)
        box->show();
}

void TimeDisplay::hide() const
{
    value->hide();
    caption->hide();
    if (box)
        box->hide();
}

void TimeDisplay::blankAndHide() const
{
    value->setText(QString());
    hide();
}

void SideControls::blankLines() const
{
    for (shell::Label *line : {name, vehicle, category})
        line->setText(QString());
}

SideControls findSideControls(const QWidget *window, Side side, bool withCaptionBoxes)
{
    SideControls controls{
        .name = shell::control<shell::Label>(window, sideName("lblPiloto", side)),
        .vehicle = shell::control<shell::Label>(window, sideName("lblVeiculo", side)),
        .category = shell::control<shell::Label>(window, sideName("lblCateg", side)),
        .photo = shell::control<shell::Picture>(window, sideName("fotoPiloto", side)),
        .times = {},
    };
    for (int slot = 0; slot < kSlots; ++slot) {
        // Side::Left casts to row 0, and slot 3 on the right reads lblTPistaB, lblDPista and
        // imgDPista.
        const TimeNames &names = kTimeNames[size_t(side)][slot];
        // Without caption boxes the box stays null, and show and hide check for that before
        // touching it.
        controls.times[size_t(slot)] = {shell::control<shell::Label>(window, QString::fromLatin1(names.value)),
                                        shell::control<shell::Label>(window, QString::fromLatin1(names.caption)),
                                        withCaptionBoxes ? shell::control<shell::Picture>(window, QString::fromLatin1(names.box)) : nullptr};
    }
    return controls;
}

} // namespace zev::overlay
