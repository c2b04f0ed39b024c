#pragma once
// What the screenshot tools share: the output folder from the command line,
// and a writer that says what it wrote. They need the test server.
#include "tests/support/testdb.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <optional>

// The folder of the first argument, created; none, with the usage printed,
// without it or without the test server.
inline std::optional<QString> screenshotFolder(int argc, char **argv)
{
    if (argc < 2 || !TestDatabase::available()) {
        std::fprintf(stderr, "usage: ZEV_DB_PORT=<port> %s OUTDIR\n", argv[0]);
        return std::nullopt;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    return folder;
}

class ScreenshotWriter
{
public:
    explicit ScreenshotWriter(QString folder) : m_folder(std::move(folder)) {}

    // NAME.png in the folder, as small as PNG makes it.
    bool save(const QImage &image, const QString &name)
    {
        const QString path = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
        const bool saved = !image.isNull() && image.save(path, "PNG", 0);
        std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path), image.width(), image.height());
        m_ok &= saved;
        return saved;
    }
    bool ok() const { return m_ok; }

private:
    QString m_folder;
    bool m_ok = true;
};
