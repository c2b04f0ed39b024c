#pragma once
#include "overlay/layouts/layouts.h"
#include "core/shell/mainwindow.h"

namespace zev::overlay {

// Which of the three run overlay programs a window is: its layout and
// artwork as data, and the few behaviours in which the programs differ.
struct OverlayVariant
{
    shell::WindowProfile window;
    data::DataModuleProfile data;
    std::vector<std::span<const layouts::ControlArtwork>> artwork;
    const char *runPanel = "pnlTempos";
    // The time displays have caption boxes behind their captions; without
    // them the caption label is what a finished total reveals.
    bool captionBoxes = true;
    // Each lane has a status word and a position: "posA"/"posAntA" write the
    // position, a win or a disqualification the word.
    bool statusAndPositionWords = false;
    bool loadPhotosAtClearing = true; // else the clearing only writes the files
    // Records bring the run panel to the front; else they bring the
    // classification panel, and the run panel is never shown.
    bool runPanelShownByRecords = true;
    // The classification pages run from the window's creation, every
    // discovery resumes them, and the feed neither stops nor delays them.
    bool carouselFromStart = false;
    bool doubleClickSetsClientHeight = false; // else the outer height, frame included
    int doubleClickHeight = 550;
};

const OverlayVariant &temposTvVariant();
const OverlayVariant &temposTvV3Variant();
const OverlayVariant &classTvVariant();

} // namespace zev::overlay
