#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace zev::picture {

// The photo folder, created when missing: ZEV_PHOTO_DIR when set; else the
// folder "fotopilotos" beside the program where photos may be kept there; else
// "zev/fotopilotos" in the user's data folder ($XDG_DATA_HOME). A folder that
// cannot be created is reported to mLog ("Cannot create folder ...") and its
// path returned all the same: a clearing without photos goes on, and the first
// photo written into it fails.
QString photoFolder();
// The given photo folder, created as above.
QString createdPhotoFolder(const QString &folder);
// "fotopilotos" in the given folder, created as above.
QString photoFolderIn(const QString &programFolder);

// Where photoFolder() puts the photos, nothing created.
QString photoFolderPath();
// That choice for the facts given: the setting (empty when unset), the
// program's folder, whether photos may be kept there, and the user's data folder.
QString choosePhotoFolder(const QString &setting, const QString &programFolder, bool besideProgram,
                          const QString &dataFolder);
// Whether photos may be kept in the program's folder: never in the folder the
// package installs the programs into (not even for root), otherwise when the
// user can create a file there.
bool keepsPhotosBeside(const QString &programFolder);

// Writes database bytes to `folder`/`fileName`, whole: a reader of the same
// file meanwhile sees the old or the new bytes. A name that would reach
// outside the folder ("." or "..", a separator, a drive, absolute) fails like
// any file that cannot be created: "Cannot create file "<path>". <reason>".
QString writePictureFile(const QString &folder, const QString &fileName, const QByteArray &bytes);

// Reads a picture by its extension (bmp, ico, wmf, emf, jpg, jpeg, png, in
// any letter case). Decoding is bounded; a bad picture is a Failure, never a
// crash.
QImage loadPictureFile(const QString &path);

// Reads `folder`/`fileName` back; a name that would reach outside the folder
// fails like a file that cannot be opened.
QImage loadPictureFromFolder(const QString &folder, const QString &fileName);

// The decoding step of loadPictureFile, for bytes already in hand.
QImage decodePicture(const QByteArray &bytes, const QString &extension);

// Whether a picture is a bitmap, the one kind drawn transparent on its
// bottom-left colour: read from a "bmp" file, or painted in memory (the
// program's own artwork, design-time bitmaps). Pictures read by the functions
// above carry the kind of their file.
bool isBitmap(const QImage &picture);

} // namespace zev::picture
