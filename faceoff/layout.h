#pragma once
#include "core/data/datamodule.h"
#include "core/shell/mainwindow.h"
#include "faceoff/rollreveal.h"

#include <chrono>
#include <span>

namespace zev::faceoff {

// The main window of the face-off screen: controls, link and data switches.
const shell::WindowProfile &faceoffProfile();
data::DataModuleProfile faceoffData();

// One step of the reveal: which panel rolls in, from where, for how long.
struct RevealStep
{
    const char *panel;
    Roll roll;
    std::chrono::milliseconds duration;
};
std::span<const RevealStep> revealSteps();

// The pairing-list window that the program creates and keeps hidden.
inline constexpr QSize kRound02ClientSize{1918, 900};
std::span<const shell::ControlRow> round02Layout();

} // namespace zev::faceoff
