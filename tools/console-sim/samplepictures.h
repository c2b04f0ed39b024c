#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures for the sample event, painted here so that the demo ships no photographs of
// anybody: a portrait-like placeholder per driver, a car in profile with its number, and the
// event's logo. Painting text needs a QGuiApplication.
namespace zev::sim {

QImage driverPortrait(const QString& driver, int seed);
QImage carPicture(const QString& number, int seed);
QImage eventLogo(const QString& title); // a short title: it goes on one line

// The file bytes of the picture in the format its file name's extension names ("bmp",
// "jpg", "png").
QByteArray pictureFile(const QImage& picture, const QString& fileName);

} // namespace zev::sim
