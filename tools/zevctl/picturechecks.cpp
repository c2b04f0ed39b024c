// The pictures the programs take from the database: written under their
// stored names and loaded back as the programs do, then looked at as the
// controls that show them draw them.
#include "tools/zevctl/checks.h"
#include "tools/zevctl/pictures.h"
#include "tools/zevctl/screens.h"

#include <array>
#include <utility>

namespace zev::ctl {

namespace {

using Shown = std::pair<const char *, const char *>; // program, picture control

// Ties a picture role to its name in messages, the check raised when its blob is NULL, and the
// screen controls that show it; unused slots of shownBy are value-initialised to null pointers.
struct PictureUse
{
    PictureRole role;
    const char *what;
    const char *missing; // check when the blob is NULL
    std::array<Shown, 6> shownBy;
};

constexpr PictureUse kRoles[] = {
    {PictureRole::DriverPhoto, "driver photo", "no-photo",
     {{{"tempos-tv", "fotoPilotoA"}, {"tempos-tv", "fotoPilotoB"}, {"tempos-tv-v3", "fotoPilotoA"},
       {"tempos-tv-v3", "fotoPilotoB"}, {"tela-lista", "fotoPilotoA"}, {"tela-lista", "fotoPilotoB"}}}},
    {PictureRole::CarPhoto, "car photo", "no-car-photo", {{{"tela-lista", "imgCarroA"}, {"tela-lista", "imgCarroB"}}}},
    {PictureRole::EventLogo, "event logo", "no-logo", {{{"tela-lista", "imgLogoEvento"}}}},
};

// Indexed by LoadedPicture::Stage, so the entries must keep the enum's order; the null entry for
// Loaded means the picture loaded and nothing is reported.
constexpr const char *kLoadChecks[] = {
    nullptr,              // Loaded
    "picture-unwritable", // Unwritable
    "picture-kind",       // UnknownKind
    "picture-broken",     // Broken
};

// Below these a picture is left alone: a few stray pixels make no visible hole.
constexpr qint64 kInsideHolePixels = 16;
// Half a percent of the pixels: a 1920×1080 picture (2,073,600 pixels) needs 10,368 near-key
// pixels for "key-colour"; from 20 up to that it gets "key-colour-trace".
constexpr double kKeyColourShare = 0.005;
constexpr qint64 kKeyColourTrace = 20;

const PictureUse &pictureUse(PictureRole role)
{
    for (const PictureUse &use : kRoles)
        if (use.role == role)
            return use;
    // A role missing from kRoles falls back to the driver photo's entry.
    return kRoles[0];
}

bool drawnTransparent(const PictureUse &use)
{
    // True as soon as one control showing the role is drawn transparent on its screen;
    // screenControl may find none.
    for (const auto &[program, control] : use.shownBy) {
        // Skips the null slots padding shownBy to six.
        if (!program)
            continue;
        if (const auto shown = screenControl(program, control); shown && shown->row->transparent)
            return true;
    }
    return false;
}

QString nameOf(const PictureUse &use, const QString &fileName)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(use.what), fileName);
}

QString share(qint64 part, qint64 whole)
{
    // The divisor is at least 1, so an empty image gives 0 % instead of dividing by zero; 50 of
    // 10,000 pixels reads "50 pixels (0.50 %)".
    return QStringLiteral("%1 pixels (%2 %)").arg(part).arg(100.0 * double(part) / double(qMax<qint64>(1, whole)), 0, 'f', 2);
}

void lookAt(Report &report, const Subject &subject, const PictureUse &use, const QString &fileName, const QImage &image)
{
    const qint64 pixels = qint64(image.width()) * image.height();
    const bool transparent = drawnTransparent(use);
    const QString named = nameOf(use, fileName);

    const TransparentCut cut = transparentCut(image);
    // Holes are reported even when no control draws the picture transparent, under a separate
    // check name.
    if (cut.inside >= kInsideHolePixels) {
        const QColor colour = QColor::fromRgb(image.pixel(0, image.height() - 1));
        report.add(transparent ? "transparent-inside" : "transparent-inside-unused", subject,
                   QStringLiteral("%1: %2 of its bottom-left colour RGB(%3, %4, %5) lie inside the picture, where drawing it transparent lets the camera through")
                       .arg(named, share(cut.inside, pixels))
                       .arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    }

    // Told whether the picture is drawn transparent, so a keyed-out background is not counted as
    // key colour.
    const qint64 keyed = keyColourPixels(image, transparent);
    // The share test comes first, so a picture past it gets only "key-colour", never the trace
    // check too.
    if (keyed >= kKeyColourShare * double(pixels))
        report.add("key-colour", subject, QStringLiteral("%1: %2 close to the key colour").arg(named, share(keyed, pixels)));
    else if (keyed >= kKeyColourTrace)
        report.add("key-colour-trace", subject, QStringLiteral("%1: %2 close to the key colour").arg(named, share(keyed, pixels)));
}

} // namespace

void checkPicture(Report &report, const Subject &subject, PictureRole role, const QString &folder,
                  const QString &fileName, const QByteArray &bytes, bool present)
{
    const PictureUse &use = pictureUse(role);
    if (!present) {
        report.add(use.missing, subject, QStringLiteral("no %1: the screens show none").arg(QLatin1String(use.what)));
        return;
    }
    const QString named = nameOf(use, fileName);
    const LoadedPicture loaded = loadAsPrograms(folder, fileName, bytes);
    // A non-null check name means the load failed; the picture is reported and not looked at.
    if (const char *check = kLoadChecks[loaded.stage]) {
        report.add(check, subject, QStringLiteral("%1 fails: %2").arg(named, loaded.failure));
        return;
    }
    lookAt(report, subject, use, fileName, loaded.image);
}

} // namespace zev::ctl
