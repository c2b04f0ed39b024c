#pragma once
#include "core/shell/program.h"

namespace zev::faceoff {

// Start-up of tela-lista: the face-off screen, then the hidden pairing list.
shell::ProgramProfile telaListaProgram();

} // namespace zev::faceoff
