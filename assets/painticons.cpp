// paint-icons OUTDIR SIZE...: writes each program's icon as OUTDIR/hicolor/<SIZE>x<SIZE>/apps/<program>.png,
// the layout of the desktop's icon theme.

#include "assets/artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    // Each size is checked just before its use, so a bad size after good ones stops the run after
    // the earlier sizes' icons have been written. For example, 48 writes
    // OUTDIR/hicolor/48x48/apps/<program>.png.
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        // Anything that is not a whole number from 16 to 1024 is refused with exit code 2.
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size\n", argv[i]);
            return 2;
        }
        const QDir apps(QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size));
        // mkpath also succeeds when the directory already exists. Failing to create it exits with
        // 1.
        if (!QDir().mkpath(apps.path())) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(apps.path()));
            return 1;
        }
        for (const zev::artwork::NamedPicture &icon : zev::artwork::programIcons(size)) {
            const QString file = apps.filePath(icon.name + QStringLiteral(".png"));
            if (!icon.image.save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
