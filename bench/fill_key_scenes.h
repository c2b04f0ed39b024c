#pragma once
// The two screens that the fill-and-key benchmark and its pictures show, in
// either output: tempos-tv through a finished run, and tela-lista on the
// sample event, whose cards an "Alinhar" brings in.
#include "bench/overlay_scenes.h"
#include "faceoff/faceoffprogram.h"
#include "faceoff/faceoffwindow.h"
#include "tools/console-sim/sampleevent.h"

#include <cstdio>
#include <memory>

namespace fillkeyscenes {

// The pairing, then the start and every time of both lanes, a winner and a
// disqualification.
inline const QString kLineUp = QStringLiteral(
    "cod_pilotoA:1@num_pilotoA:42@pilA:ANA MARIA COSTA@apelidoA:Foguete@carA:Opala SS 4.1@catA:OPALA 6CC@BatA:3@"
    "cod_pilotoB:2@num_pilotoB:1977@pilB:JOSE CARLOS DA SILVA@carB:Maverick V8@catB:OPALA 6CC@BatB:3@Alinhar:@");
inline const QString kRun = QStringLiteral(
    "APS-HIGH:@e_AA-HIGH:@BPS-HIGH:@e_BA-HIGH:@sA_Verde:@sB_Verde:@RA:0.512@RB:0.487@PA:1.534@PB:1.561@CA:4.402@"
    "CB:4.455@TPA:6.871@TPB:6.954@VA:178.3@VB:174.9@FA:7.383@FB:7.441@GanhaA:@DesclassB:@APS-LOW:@e_AA-LOW:@"
    "BPS-LOW:@e_BA-LOW:");

// Two vehicles of the sample event.
inline const QString kCards = QStringLiteral("cod_pilotoA:103@cod_pilotoB:102@Alinhar:@");

// tempos-tv with its own database (two drivers with photos, three categories),
// the set-up controls hidden as on air, after a finished run; with the
// fill-and-key output its two windows are shown. Null without a database.
inline std::unique_ptr<OverlayRig> finishedRun(zev::text::Output output)
{
    auto rig = std::make_unique<OverlayRig>(zev::overlay::temposTvVariant(), true, classificationSeed(), true, output);
    if (!rig->db->isValid() || !seedDrivers(*rig->db)) {
        std::fprintf(stderr, "tempos-tv: no database: %s\n", qPrintable(rig->db->errorString()));
        return nullptr;
    }
    rig->window->tmrHoraTimer(); // the clock set
    rig->window->imgFundoClick();
    rig->feed(kLineUp + kRun);
    return rig;
}

// tela-lista on a database holding the sample event, with no console, shown
// in the given output (the key-colour window where ZEV_WINDOW_POSITION says).
inline std::unique_ptr<zev::shell::Program> telaLista(const TestDatabase &db, const QString &photoFolder,
                                                      zev::text::Output output)
{
    zev::text::Settings settings = zev::text::Settings::fromEnvironment();
    settings.dbName = db.name();
    settings.photoFolder = photoFolder;
    settings.output = output;
    zev::shell::StartOptions options = kScreenInTest;
    options.show = true;
    return startWithoutConsole(zev::faceoff::telaListaProgram(), settings, options);
}

inline zev::faceoff::FaceoffWindow &faceoffWindow(zev::shell::Program &program)
{
    return static_cast<zev::faceoff::FaceoffWindow &>(program.window());
}

} // namespace fillkeyscenes
