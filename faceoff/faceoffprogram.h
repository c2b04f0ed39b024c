#pragma once
#include "program.h"

namespace zev {

// Start-up of tela-lista: the face-off screen, then the hidden pairing list.
ProgramProfile telaListaProgram();

} // namespace zev
