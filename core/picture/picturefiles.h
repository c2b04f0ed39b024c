#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace zev {

// The folder "fotopilotos" beside the program, created when missing. A
// folder that cannot be created is not reported here: the first write fails.
QString photoFolder();

// Writes database bytes to `folder`/`fileName`. A name that would reach
// outside the folder (absolute, a drive, a separator, "..") fails like any
// file that cannot be created: "Cannot create file "<path>". <reason>".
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

} // namespace zev
