#include "core/picture/picturefiles.h"
#include "core/text/failure.h"
#include "core/text/failurehub.h"
#include "core/picture/metafile.h"
#include "core/text/version.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <filesystem>

namespace zev::picture {

namespace {

constexpr int kDecodeLimitMb = 128;

struct PictureType
{
    const char *extension;
    const char *format;   // Qt image format, empty for the metafiles (drawn by metafile.h)
    const char *invalid;  // what a bad file of this kind reports
};

constexpr PictureType kTypes[] = {
    {"bmp", "bmp", "Bitmap image is not valid"},
    {"ico", "ico", "Icon image is not valid"},
    {"wmf", "", "Metafile is not valid"},
    {"emf", "", "Metafile is not valid"},
    {"jpg", "jpeg", "JPEG image is not valid"},
    {"jpeg", "jpeg", "JPEG image is not valid"},
    {"png", "png", "PNG image is not valid"},
};

// Only these lead out of the folder: "." and ".." themselves, a separator, a
// drive ("C:...") or an absolute path. Dots inside a name ("ana..jpg") are
// just part of it.
bool escapesFolder(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(drive) || QDir::isAbsolutePath(name);
}

} // namespace

// Qt's mkpath does not say why it failed; the crew needs to know.
QString createdPhotoFolder(const QString &folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
    if (error)
        text::reportFailure(QStringLiteral("Cannot create folder \"%1\". %2")
                          .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(error.message())));
    return folder;
}

QString photoFolder()
{
    return createdPhotoFolder(photoFolderPath());
}

QString photoFolderIn(const QString &programFolder)
{
    return createdPhotoFolder(programFolder + QStringLiteral("/fotopilotos"));
}

QString photoFolderPath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Asked once: the answer does not change while the program runs, and the
    // probe need not write a file at every pairing.
    static const bool beside = keepsPhotosBeside(programFolder);
    return choosePhotoFolder(qEnvironmentVariable("ZEV_PHOTO_DIR"), programFolder, beside,
                             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString choosePhotoFolder(const QString &setting, const QString &programFolder, bool besideProgram,
                          const QString &dataFolder)
{
    if (!setting.isEmpty())
        return QFileInfo(setting).absoluteFilePath();
    return besideProgram ? programFolder + QStringLiteral("/fotopilotos") : dataFolder + QStringLiteral("/zev/fotopilotos");
}

bool keepsPhotosBeside(const QString &programFolder)
{
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty() || folder == QFileInfo(text::installedProgramFolder()).canonicalFilePath())
        return false;
    // Permission bits do not tell (root ignores them, a read-only mount
    // overrides them): a file that can be made is the answer.
    QTemporaryFile probe(folder + QStringLiteral("/.zev-write-probe-XXXXXX"));
    return probe.open();
}

QString writePictureFile(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    const auto cannotCreate = [&](const QString &reason) {
        return text::Failure(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    };
    if (escapesFolder(fileName))
        throw cannotCreate(QStringLiteral("The file name is not valid"));
    // Whole or not at all: written beside the old file and renamed over it,
    // so another program reading the same name sees the old or the new photo.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw cannotCreate(file.errorString());
    return path;
}

// A picture read from a file keeps the kind of its file, so that only bitmaps
// are drawn transparent on their bottom-left colour.
const QString kKindKey = QStringLiteral("zev-picture-kind");

static QImage withKind(QImage image, const PictureType &type)
{
    image.setText(kKindKey, QString::fromLatin1(type.extension));
    return image;
}

bool isBitmap(const QImage &picture)
{
    const QString kind = picture.text(kKindKey);
    return kind.isEmpty() || kind == QLatin1String("bmp");
}

static const PictureType &pictureType(const QString &extension)
{
    for (const PictureType &candidate : kTypes)
        if (extension.compare(QLatin1String(candidate.extension), Qt::CaseInsensitive) == 0)
            return candidate;
    throw text::Failure(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

static QImage decode(QIODevice &device, const PictureType &type)
{
    QImageReader reader(&device, type.format);
    reader.setDecideFormatFromContent(false);
    // The name's kind only: bytes of another kind must not find a decoder of
    // their own among the plugins (a GIF named ".png" is not a PNG).
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kDecodeLimitMb);
    QImage image;
    if (*type.format)
        image = reader.read();
    else
        image = decodeMetafile(device.readAll(), qstrcmp(type.extension, "wmf") == 0 ? MetafileKind::Wmf : MetafileKind::Emf,
                               kDecodeLimitMb);
    if (image.isNull())
        throw text::Failure(QString::fromLatin1(type.invalid));
    return image;
}

QImage loadPictureFile(const QString &path)
{
    const PictureType &type = pictureType(QFileInfo(path).suffix());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw text::Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return withKind(decode(file, type), type);
}

QImage loadPictureFromFolder(const QString &folder, const QString &fileName)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    if (escapesFolder(fileName))
        throw text::Failure(QStringLiteral("Cannot open file \"%1\". The file name is not valid").arg(QDir::toNativeSeparators(path)));
    return loadPictureFile(path);
}

QImage decodePicture(const QByteArray &bytes, const QString &extension)
{
    const PictureType &type = pictureType(extension);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return withKind(decode(buffer, type), type);
}

} // namespace zev::picture
