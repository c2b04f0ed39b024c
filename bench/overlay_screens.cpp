// Renders the three run overlay programs in their main states to PNG, for the
// README and for review by eye:  overlay_screens OUTDIR  (needs the test
// server: ZEV_DB_PORT).
#include "tests/support/headlessapp.h"
#include "bench/overlay_scenes.h"
#include "bench/screenshots.h"
#include "core/shell/program.h"

#include <QDir>
#include <cstdio>

using namespace zev;
using namespace zev::overlay;

namespace {

const char *const kLineUp = "cod_pilotoA:1@num_pilotoA:42@pilA:ANA MARIA COSTA@apelidoA:Foguete@carA:Opala SS 4.1@"
                            "catA:OPALA 6CC@BatA:3@cod_pilotoB:2@num_pilotoB:1977@pilB:JOSE CARLOS DA SILVA@"
                            "carB:Maverick V8@catB:OPALA 6CC@BatB:3@Alinhar:@";
const char *const kStartAndFirstTimes = "APS-HIGH:@e_AA-HIGH:@BPS-HIGH:@e_BA-HIGH:@sA_Verde:@sB_Verde:@"
                                        "RA:0.512@RB:0.487@PA:1.534@PB:1.561@CA:4.402@";
// This block has no trailing '@', so temposTvV3 puts one before the records it appends.
const char *const kFinish = "CB:4.455@TPA:6.871@TPB:6.954@VA:178.3@VB:174.9@FA:7.383@FB:7.441@GanhaA:@DesclassB:@"
                            "APS-LOW:@e_AA-LOW:@BPS-LOW:@e_BA-LOW:";

// A program's window in one state, as PROGRAM-STATE.png.
class Screens : public ScreenshotWriter
{
public:
    using ScreenshotWriter::ScreenshotWriter;
    void save(OverlayRig &rig, const char *program, const char *state)
    {
        // Pending events are processed before grab, so updates from the last feed or timer call
        // show in the picture.
        QCoreApplication::processEvents();
        ScreenshotWriter::save(rig.window->grab().toImage(), QStringLiteral("%1-%2").arg(QLatin1String(program), QLatin1String(state)));
    }
};

bool seeded(OverlayRig &rig)
{
    // Only vehicles 1 and 2 come from here; the rest of the event arrives through the rig's seed.
    return rig.db->isValid() && seedDrivers(*rig.db);
}

bool temposTv(Screens &screens)
{
    OverlayRig rig(true, classificationSeed());
    if (!seeded(rig))
        return false;
    // The timer slots are called directly, so each screenshot follows a fixed sequence of ticks
    // and does not depend on wall-clock time.
    rig.window->tmrHoraTimer();
    screens.save(rig, "tempos-tv", "empty");
    rig.window->imgFundoClick(); // the operator hides the set-up controls before going on air
    rig.feed(QString::fromLatin1(kLineUp) + QString::fromLatin1(kStartAndFirstTimes));
    screens.save(rig, "tempos-tv", "run");
    rig.feed(QString::fromLatin1(kFinish));
    screens.save(rig, "tempos-tv", "finished");
    // One interval tick then two result ticks, before the classification shot. classTv takes its
    // shot after two result ticks alone.
    rig.window->carousel().tmrIntervaloTimer();
    rig.window->carousel().tmrResultTimer();
    rig.window->carousel().tmrResultTimer();
    screens.save(rig, "tempos-tv", "classification");
    return true;
}

// The bar as the operator first sees it (set-up controls below it), then on air.
bool temposTvV3(Screens &screens)
{
    OverlayRig rig(temposTvV3Variant(), true, classificationSeed());
    if (!seeded(rig))
        return false;
    rig.window->tmrHoraTimer();
    screens.save(rig, "tempos-tv-v3", "empty");
    rig.window->imgFundoClick();
    // posAntA and posAntB are fed in the same block as the run times, before the "run" shot.
    rig.feed(QString::fromLatin1(kLineUp) + QString::fromLatin1(kStartAndFirstTimes) + "posAntA:3@posAntB:5@");
    screens.save(rig, "tempos-tv-v3", "run");
    rig.feed(QString::fromLatin1(kFinish) + "@posA:1@posB:6");
    screens.save(rig, "tempos-tv-v3", "finished");
    // The double click comes after the finish, so the "bar" shot shows the finished run's data.
    rig.window->imgFundoDblClick();
    screens.save(rig, "tempos-tv-v3", "bar");
    return true;
}

bool classTv(Screens &screens)
{
    // classTvVariant is started with the same seed as the other two programs; it gets no feed and
    // only result ticks.
    OverlayRig rig(classTvVariant(), true, classificationSeed());
    if (!seeded(rig))
        return false;
    rig.window->carousel().tmrResultTimer();
    rig.window->carousel().tmrResultTimer();
    screens.save(rig, "class-tv", "classification");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    const std::optional<QString> folder = screenshotFolder(argc, argv);
    if (!folder)
        return 2;
    Screens screens(*folder);
    // The && chain stops at the first program whose seeding fails. Exit code 1 covers that case
    // and also any PNG the writer could not save.
    const bool rendered = temposTv(screens) && temposTvV3(screens) && classTv(screens);
    return rendered && screens.ok() ? 0 : 1;
}
