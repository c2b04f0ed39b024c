#pragma once
#include "layouts/layouts.h"
#include "mainwindow.h"

namespace zev {

// Which of the three run overlay programs a window is: its layout and
// artwork as data, and the few behaviours in which the programs differ.
struct OverlayVariant
{
    WindowProfile window;
    DataModuleProfile data;
    std::span<const layouts::ControlArtwork> artwork;
    const char *runPanel = "pnlTempos";
    bool loadPhotosAtClearing = true;         // else the clearing only writes the files
    bool doubleClickSetsClientHeight = false; // else the outer height, frame included
    int doubleClickHeight = 550;
};

const OverlayVariant &temposTvVariant();
const OverlayVariant &temposTvV3Variant();
const OverlayVariant &classTvVariant();

} // namespace zev
