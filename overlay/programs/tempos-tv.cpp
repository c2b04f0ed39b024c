/*
 * Runs the tempos-tv overlay program, built from its variant, with the command-line arguments.
 */
#include "overlay/overlayprogram.h"

int main(int argc, char **argv)
{
    return zev::shell::runProgram(argc, argv, zev::overlay::overlayProgram(QStringLiteral("tempos-tv"), zev::overlay::temposTvVariant()));
}
