#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace zev {

// The folder "fotopilotos" beside the program, created when missing. A folder
// that cannot be created is reported to mLog ("Cannot create folder ...") and
// its path returned all the same: a clearing without photos goes on, and the
// first photo written into it fails.
QString photoFolder();
QString photoFolderIn(const QString &programFolder);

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

} // namespace zev
