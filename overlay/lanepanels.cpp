#include "overlay/lanepanels.h"
#include "core/data/dataset.h"
#include "core/picture/picturefiles.h"

namespace zev::overlay {

namespace {

const QString kPhotoBlob = QStringLiteral("FOTO_PILOTO");
const QString kPhotoName = QStringLiteral("NOME_ARQ_FOTO");

// A closed query, one without a row, or a NULL blob: no photo, and no failure.
bool hasPhoto(const data::Dataset &query)
{
    return !query.isNull(kPhotoBlob);
}

} // namespace

LanePanels::LanePanels(const QWidget *window, Options options, StartTree &tree, PerLane<data::Dataset *> vehicleRows)
    : m_options(options),
      m_tree(tree),
      m_vehicleRows(vehicleRows),
      m_sides{{findSideControls(window, Side::Left, options.captionBoxes),
               findSideControls(window, Side::Right, options.captionBoxes)}},
      m_covers(window),
      m_words(window, options.laneWords)
{
}

void LanePanels::forgetPairing()
{
    for (LaneState &lane : m_lanes) {
        lane.car.clear();
        lane.pil.clear();
        lane.apelido.clear();
        lane.cat.clear();
    }
}

void LanePanels::forgetReactionTimes()
{
    for (LaneState &lane : m_lanes)
        lane.rt.clear();
}

void LanePanels::setReaction(Lane lane, const QString &value)
{
    m_lanes[lane].rt = value;
    showReaction(m_tree.sideFor(lane), value);
}

void LanePanels::showTime(Lane lane, Slot slot, const QString &value)
{
    side(ownSide(lane)).time(slot).show(value);
}

QWidget *LanePanels::showTotal(Lane lane, const QString &value)
{
    const TimeDisplay &total = side(ownSide(lane)).time(Slot::Total);
    total.value->setText(value);
    total.value->show();
    total.caption->show();
    QWidget *last = total.revealTarget();
    last->show();
    return last;
}

void LanePanels::showReaction(Side where, const QString &text)
{
    side(where).time(Slot::Reaction).show(text);
}

// The photos come in the middle: a photo that fails ends the clearing, and the
// reaction times, words, lamps, times and lines of the last run stay.
void LanePanels::limpadados(const QString &photoFolder)
{
    for (const SideControls &controls : m_sides)
        controls.blankLines();
    m_words.blankPositions();
    m_covers.applyRule();
    for (const SideControls &controls : m_sides)
        controls.photo->clear();
    // The camera box is read afresh at every step: the operator may tick it meanwhile.
    placeClearingPhoto(Lane::A, photoFolder);
    placeClearingPhoto(Lane::B, photoFolder);
    forgetReactionTimes();
    m_words.blankStatus();
    clearSide(Side::Left);
    clearSide(Side::Right);
    composeLines(m_tree.cameraBeyondTree() ? Lane::B : Lane::A, kClearingSeparator);
}

void LanePanels::clearSide(Side which)
{
    m_tree.putOut(which);
    const SideControls &controls = side(which);
    controls.blankLines();
    for (const TimeDisplay &display : controls.times)
        display.blankAndHide();
}

// Writes the lane's photo from its vehicle row and shows it on the lane's side
// (where the layout shows photos at the clearing).
void LanePanels::placeClearingPhoto(Lane lane, const QString &folder)
{
    shell::Picture *photo = side(m_tree.sideFor(lane)).photo;
    const data::Dataset &query = *m_vehicleRows[lane];
    if (!hasPhoto(query)) {
        photo->clear();
        return;
    }
    const QString path = picture::writePictureFile(folder, query.text(kPhotoName), query.blob(kPhotoBlob));
    if (m_options.loadPhotosAtClearing)
        photo->setPicture(picture::loadPictureFile(path));
}

void LanePanels::composeLines(Lane leftLane, const QString &vehicleSeparator)
{
    for (const Side where : kBothSides) {
        const LaneState &state = m_lanes[where == Side::Left ? leftLane : otherLane(leftLane)];
        const SideControls &controls = side(where);
        controls.name->setText(nameLine(state));
        controls.vehicle->setText(vehicleLine(state, vehicleSeparator));
        controls.category->setText(categoryLine(state));
    }
}

// Every lane back on its own side, from what the last clearing wrote.
void LanePanels::refillOwnSides(const QString &photoFolder)
{
    composeLines(Lane::A, kRefillSeparator);
    loadStoredPhoto(Lane::A, side(Side::Left).photo, photoFolder);
    loadStoredPhoto(Lane::B, side(Side::Right).photo, photoFolder);
    for (const SideControls &controls : m_sides)
        controls.time(Slot::Reaction).hide();
    for (const Lane lane : kBothLanes)
        if (!m_lanes[lane].rt.isEmpty())
            showReaction(ownSide(lane), m_lanes[lane].rt);
}

void LanePanels::loadStoredPhoto(Lane lane, shell::Picture *photo, const QString &folder)
{
    const data::Dataset &query = *m_vehicleRows[lane];
    if (!hasPhoto(query)) {
        photo->clear();
        return;
    }
    // The stored name is outside input: it is read only from inside the folder.
    photo->setPicture(picture::loadPictureFromFolder(folder, query.text(kPhotoName)));
}

} // namespace zev::overlay
