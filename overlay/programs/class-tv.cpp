/*
 * Runs the class-tv overlay program, built from its variant, with the command-line arguments.
 */
#include "overlayprogram.h"

int main(int argc, char **argv)
{
    return zev::runProgram(argc, argv, zev::overlayProgram(QStringLiteral("class-tv"), zev::classTvVariant()));
}
