/*
 * Entry point of tela-lista: hands the command line and the program's profile to the shell.
 */
#include "faceoff/faceoffprogram.h"

int main(int argc, char **argv)
{
    return zev::shell::runProgram(argc, argv, zev::faceoff::telaListaProgram());
}
