// Renders the run overlay in its main states to PNG, for the README and for
// review by eye:  overlay_screens OUTDIR  (needs the test server: ZEV_DB_PORT).
#include "overlay_scenes.h"
#include "program.h"

#include <QDir>
#include <cstdio>

using namespace zev;

static bool save(OverlayRig &rig, const QString &folder, const char *state)
{
    QCoreApplication::processEvents();
    const QString path = folder + QStringLiteral("/tempos-tv-%1.png").arg(QString::fromLatin1(state));
    const bool saved = rig.window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc < 2 || !TestDatabase::available()) {
        std::fprintf(stderr, "usage: ZEV_DB_PORT=<port> %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    OverlayRig rig(true, classificationSeed());
    if (!rig.db->isValid() || !seedDrivers(*rig.db))
        return 1;
    rig.window->tmrHoraTimer();
    bool ok = save(rig, folder, "empty");
    rig.window->imgFundoClick(); // the operator hides the set-up controls before going on air

    rig.feed("cod_pilotoA:1@num_pilotoA:42@pilA:ANA MARIA COSTA@apelidoA:Foguete@carA:Opala SS 4.1@catA:OPALA 6CC@BatA:3@"
             "cod_pilotoB:2@num_pilotoB:1977@pilB:JOSE CARLOS DA SILVA@carB:Maverick V8@catB:OPALA 6CC@BatB:3@Alinhar:@"
             "APS-HIGH:@e_AA-HIGH:@BPS-HIGH:@e_BA-HIGH:@sA_Verde:@sB_Verde:@RA:0.512@RB:0.487@PA:1.534@PB:1.561@CA:4.402@");
    ok &= save(rig, folder, "run");

    rig.feed("CB:4.455@TPA:6.871@TPB:6.954@VA:178.3@VB:174.9@FA:7.383@FB:7.441@GanhaA:@DesclassB:@"
             "APS-LOW:@e_AA-LOW:@BPS-LOW:@e_BA-LOW:");
    ok &= save(rig, folder, "finished");

    rig.window->tmrIntervaloTimer();
    rig.window->tmrResultTimer();
    rig.window->tmrResultTimer();
    ok &= save(rig, folder, "classification");
    return ok ? 0 : 1;
}
