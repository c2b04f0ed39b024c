/*
 * Runs the tempos-tv-v3 overlay program, built from its variant, with the command-line arguments.
 */
#include "overlayprogram.h"

int main(int argc, char **argv)
{
    return zev::runProgram(argc, argv, zev::overlayProgram(QStringLiteral("tempos-tv-v3"), zev::temposTvV3Variant()));
}
