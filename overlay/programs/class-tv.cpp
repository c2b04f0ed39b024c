#include "overlayprogram.h"

int main(int argc, char **argv)
{
    return zev::runOverlayProgram(argc, argv, zev::classTvVariant());
}
