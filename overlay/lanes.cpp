// The lane panels: the clearing before a run ("Alinhar" and start-up) and
// the refill when the lamps go off while the camera stands beyond the tree.
#include "overlaywindow.h"
#include "picturefiles.h"

namespace zev {

namespace {

const QString kPhotoBlob = QStringLiteral("FOTO_PILOTO");
const QString kPhotoName = QStringLiteral("NOME_ARQ_FOTO");

// A closed query, one without a row, or a NULL blob: no photo, and no failure.
bool hasPhoto(const Dataset &query)
{
    return !query.isNull(kPhotoBlob);
}

} // namespace

void OverlayWindow::limpadados()
{
    for (const SideControls &controls : m_sides)
        controls.blankLines();
    if (m_variant.statusAndPositionWords)
        blankLaneWords(&LaneWords::position);
    applyCoverRule();
    for (const SideControls &controls : m_sides)
        controls.photo->clear();
    const QString folder = photoFolder();
    // The tick is read afresh at every step: the operator may change it meanwhile.
    placeClearingPhoto(LaneA, folder);
    placeClearingPhoto(LaneB, folder);
    for (LaneState &lane : m_lanes)
        lane.rt.clear();
    if (m_variant.statusAndPositionWords)
        blankLaneWords(&LaneWords::status);
    clearSide(Left);
    clearSide(Right);
    composeLines(cameraBeyondTree() ? LaneB : LaneA, kClearingSeparator);
}

void OverlayWindow::clearSide(Side which)
{
    putOutLamps(which);
    const SideControls &controls = side(which);
    controls.blankLines();
    for (const TimeDisplay &display : controls.times)
        display.blankAndHide();
}

// Writes the lane's photo from its vehicle row and shows it on the lane's side
// (where the layout shows photos at the clearing). A failure here ends the
// clearing: the rest of the panels stay as they are.
void OverlayWindow::placeClearingPhoto(Lane lane, const QString &folder)
{
    Picture *photo = side(sideFor(lane)).photo;
    Dataset &query = vehicleQuery(lane);
    if (!hasPhoto(query)) {
        photo->clear();
        return;
    }
    const QString path = writePictureFile(folder, query.text(kPhotoName), query.blob(kPhotoBlob));
    if (m_variant.loadPhotosAtClearing)
        photo->setPicture(loadPictureFile(path));
}

void OverlayWindow::composeLines(Lane leftLane, const QString &vehicleSeparator)
{
    for (const Side where : {Left, Right}) {
        const LaneState &state = m_lanes[where == Left ? leftLane : Lane(1 - leftLane)];
        const SideControls &controls = side(where);
        controls.name->setText(nameLine(state));
        controls.vehicle->setText(vehicleLine(state, vehicleSeparator));
        controls.category->setText(categoryLine(state));
    }
}

// Every lane back on its own side, from what the last clearing wrote.
void OverlayWindow::refillOwnSides()
{
    composeLines(LaneA, kRefillSeparator);
    const QString folder = photoFolder();
    loadStoredPhoto(LaneA, side(Left).photo, folder);
    loadStoredPhoto(LaneB, side(Right).photo, folder);
    for (const SideControls &controls : m_sides)
        controls.time(Slot::Reaction).hide();
    if (!m_lanes[LaneA].rt.isEmpty())
        ShowReactionA(m_lanes[LaneA].rt);
    if (!m_lanes[LaneB].rt.isEmpty())
        ShowReactionB(m_lanes[LaneB].rt);
}

void OverlayWindow::loadStoredPhoto(Lane lane, Picture *photo, const QString &folder)
{
    const Dataset &query = vehicleQuery(lane);
    if (!hasPhoto(query)) {
        photo->clear();
        return;
    }
    // The stored name is outside input: it is read only from inside the folder.
    photo->setPicture(loadPictureFromFolder(folder, query.text(kPhotoName)));
}

} // namespace zev
