#pragma once
// A race of the sample event as the console plays it, stretch by stretch,
// with what tempos-tv must show after each: the run the end-to-end and fault
// suites play to see that the screen is right.
#include "tests/support/programrig.h"

// What the screen must show after a stretch of the race.
struct Stretch
{
    const char *name;
    const char *script;
    QList<std::pair<const char *, QString>> texts;
    QList<const char *> shown;
    QList<const char *> hidden;
};

// Run 1 of the sample race day, Dianteira Turbo heat 2, then the pairing of run 2.
inline const QList<Stretch> &raceDay()
{
    static const QList<Stretch> stretches{
        {"pairing",
         "send mostraTempo:@Nova:@\n"
         "send cod_pilotoA:101@num_pilotoA:7@pilA:ZECA@apelidoA:@carA:VW Gol GTI@catA:Dianteira Turbo@BatA:2@\n"
         "wait 30\n"
         "send cod_pilotoB:102@num_pilotoB:12@pilB:ANA PAULA FERREIRA@apelidoB:Paulinha@carB:Fiat Uno Turbo@"
         "catB:Dianteira Turbo@BatB:2@\n"
         "wait 30\n"
         "send Alinhar:@\n",
         {{"lblPilotoA", "ZECA"}, {"lblVeiculoA", "#7 | VW Gol GTI"}, {"lblCategA", "Dianteira Turbo | B: 2"},
          {"lblPilotoB", "ANA FERREIRA (Paulinha)"}, {"lblVeiculoB", "#12 | Fiat Uno Turbo"},
          {"lblCategB", "Dianteira Turbo | B: 2"}},
         {"pnlTempos"},
         {"pnlClass", "pnlEscondeA", "lblReaA", "lbl60B", "imgPreA", "imgStartB", "imgGanhouA"}},
        {"start tree",
         "send APS-HIGH:@\nwait 20\nsend BPS-HIGH:@\nwait 20\nsend e_AA-HIGH:@\nwait 20\nsend e_BA-HIGH:@\n",
         {},
         {"imgPreA", "imgPreB", "imgStageA", "imgStageB"},
         {"imgStartA", "imgStartB"}},
        {"green and reactions",
         "send Largada:@\nwait 20\nsend sA_Verde:@sB_Verde:@\nwait 20\n"
         "send RA:0.087@APS-LOW:@e_AA-LOW:@\nsend RB:0.134@BPS-LOW:@e_BA-LOW:@\n",
         {{"lblReaA", "0.087"}, {"lblReaB", "0.134"}},
         {"imgStartA", "imgStartB", "lblReaA", "lblERT", "imgERT", "lblReaB", "lblDRT", "imgDRT"},
         {"imgPreA", "imgPreB", "imgStageA", "imgStageB"}},
        {"times and the winner",
         "send PA:1.182@\nwait 20\nsend PB:1.241@\nwait 20\nsend CA:3.652@CB:3.790@\nwait 20\n"
         "send TPA:6.412@VA:192.4@\nsend TPB:6.618@VB:187.9@\nwait 20\nsend FA:6.499@FB:6.752@\nsend GanhaA:@\n",
         {{"lbl60A", "1.182"}, {"lbl60B", "1.241"}, {"lbl100A", "3.652"}, {"lbl100B", "3.790"},
          {"lblTPistaA", "6.412"}, {"lblTPistaB", "6.618"}, {"lblVelA", "192.4"}, {"lblVelB", "187.9"},
          {"lblTTotalA", "6.499"}, {"lblTTotalB", "6.752"}},
         {"lbl60A", "lblE60Pes", "imgE60pes", "lblTPistaB", "lblDPista", "imgDPista", "lblTTotalA", "lblEFim", "imgEFim",
          "imgGanhouA"},
         {"imgGanhouB", "pnlEscondeA", "pnlEscondeB"}},
        {"lamps off",
         "send DesligouLampadas:@\n",
         {{"lblPilotoA", "ZECA"}, {"lblTTotalA", "6.499"}},
         {"lblTTotalA"},
         {"imgStartA", "imgStartB", "imgGanhouA"}},
        {"next pairing, lane B leaves early",
         "send Nova:@\n"
         "send cod_pilotoA:117@num_pilotoA:9@pilA:VINÍCIUS MOREIRA@apelidoA:Vini@carA:Chevrolet Camaro SS@catA:Pro Mod@"
         "BatA:1@\n"
         "send cod_pilotoB:120@num_pilotoB:88@pilB:SÉRGIO LUIZ BARBOSA@apelidoB:Serjão@carB:Chevrolet Kadett GSi@"
         "catB:Pro Mod@BatB:1@\n"
         "wait 30\nsend Alinhar:@\nwait 30\nsend e_BB-HIGH:@statusB:Queimou@\nsend DesclassB:@\n",
         {{"lblPilotoA", "VINÍCIUS MOREIRA (Vini)"}, {"lblVeiculoA", "#9 | Chevrolet Camaro SS"},
          {"lblPilotoB", "SÉRGIO BARBOSA (Serjão)"}, {"lblCategB", "Pro Mod | B: 1"}, {"lblTTotalA", ""}},
         {"imgQueB", "imgDesclaB"},
         {"lblTTotalA", "lbl60B", "imgGanhouA", "imgQueA"}},
    };
    return stretches;
}

inline void checkStretch(const ProgramRig &program, const Stretch &stretch)
{
    for (const auto &[label, text] : stretch.texts)
        QCOMPARE(program.text(label), text);
    for (const char *name : stretch.shown)
        QVERIFY2(program.shown(name), name);
    for (const char *name : stretch.hidden)
        QVERIFY2(!program.shown(name), name);
}

// Plays the stretches from the first up to the one named, checking the screen
// after each; return when the test failed.
inline void playRaceUpTo(OnAir &air, const char *last)
{
    for (const Stretch &stretch : raceDay()) {
        QVERIFY2(air.play(QString::fromUtf8(stretch.script)), qPrintable(air.player->errors()));
        checkStretch(*air.program, stretch);
        if (QTest::currentTestFailed() || qstrcmp(stretch.name, last) == 0)
            return;
    }
}
