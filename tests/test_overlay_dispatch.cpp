// The run feed's keys and their effects on the run panel, with the camera
// box ticked and not ticked; the times covers; the idle countdown.
#include "tests/support/headlessapp.h"
#include "tests/test_overlay_rig.h"
#include "tests/testmain.h"

using namespace zev;
using namespace zev::overlay;
using namespace zev::shell;
using namespace zev::text;
using ShowTimes = TimesCovers::ShowTimes;

namespace {

// What a viewer can tell of the run panel: which controls are shown, and the
// text of every label.
QMap<QString, QString> snapshot(const QWidget *window)
{
    // Keyed by object name, so unnamed widgets are skipped and two widgets of one name keep only
    // the later one. A value is "shown" or "hidden" by the widget's own hidden flag, not by
    // whether an ancestor hides it. For a Label, a blank and its text follow: "shown 0.512", or
    // "shown " for an empty label.
    QMap<QString, QString> state;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->objectName().isEmpty())
            continue;
        QString value = control->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown");
        if (const auto *label = qobject_cast<const Label *>(control))
            value += QLatin1Char(' ') + label->text();
        state.insert(control->objectName(), value);
    }
    return state;
}

// "+name": shown; "-name": hidden; "name=text": a shown label with that
// text; "-name=text": a hidden label with that text.
void applyExpectations(QMap<QString, QString> &state, const QStringList &expectations)
{
    // Edits a snapshot in place so that it becomes the expected one. Controls the list does not
    // name keep their snapshot value, which is how each row asks that everything else stay as it
    // was.
    for (const QString &item : expectations) {
        const bool hidden = item.startsWith(QLatin1Char('-'));
        // A leading '+' only marks the item as shown and is dropped. With no sign at all the
        // control is also taken as shown, so "lblReaA=0.512" means shown with that text.
        const QString rest = item.startsWith(QLatin1Char('+')) || hidden ? item.mid(1) : item;
        const qsizetype eq = rest.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? rest : rest.left(eq);
        // A name missing from the snapshot records a failure that names the control and leaves
        // this helper.
        QVERIFY2(state.contains(name), qPrintable(name));
        QString &value = state[name];
        const qsizetype blank = value.indexOf(QLatin1Char(' '));
        // Without '=', the text after the current value's first blank is kept, so "+lblTTotalB" on
        // "hidden 9.9" gives "shown 9.9", and a widget that is not a label stays without text.
        // With '=', the given text replaces it, so "-lblVeiculoA=# - " gives "hidden # - ".
        const QString text = eq < 0 ? (blank < 0 ? QString() : value.mid(blank)) : QLatin1Char(' ') + rest.mid(eq + 1);
        value = (hidden ? QStringLiteral("hidden") : QStringLiteral("shown")) + text;
    }
}

} // namespace

class TestOverlayDispatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<OverlayRig> rig;

private Q_SLOTS:
    // Each test function gets a new rig, so what one data row feeds never reaches the next.
    void init() { rig = std::make_unique<OverlayRig>(false); }
    void cleanup() { rig.reset(); }

    // The state before any record: the run panel is up, nothing is lit or captioned, the vehicle
    // line holds only its separators, the idle countdown is stopped, and no choice has been made
    // about showing times.
    void startsCleared()
    {
        QVERIFY(rig->shown("pnlTempos"));
        QVERIFY(!rig->shown("pnlClass"));
        QVERIFY(!rig->shown("pnlEscondeA"));
        // The countdown is stopped here, while in idleCountdown any fed record leaves it running.
        QVERIFY(!rig->window->carousel().idleTimer().isActive());
        for (const char *name : {"imgPreA", "imgGanhouA", "imgQueB", "lblReaA", "lblERT", "imgERT", "lblTTotalB", "imgDFim"})
            QVERIFY2(!rig->shown(name), name);
        QCOMPARE(rig->text("lblPilotoA"), "");
        QCOMPARE(rig->text("lblVeiculoA"), "# | ");
        QCOMPARE(rig->text("lblNumA"), "");
        QCOMPARE(rig->window->lanes().covers().showTimes(), ShowTimes::Unset);
    }

    // Each row lists only what changes; everything else must stay as it was.
    void keys_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("changes");

        // Both lambdas capture program by reference, so rows added after it is reassigned below
        // carry the new program in their tag and in their program column.
        QString program = QStringLiteral("tempos-tv");
        // One expectation for both camera settings. Each call adds two rows, the second tagged ",
        // ticked".
        const auto both = [&program](const char *name, const QString &block, const QStringList &changes) {
            QTest::addRow("%s: %s", qPrintable(program), name) << program << false << block << changes;
            QTest::addRow("%s: %s, ticked", qPrintable(program), name) << program << true << block << changes;
        };
        // Unticked the key acts on its own side; ticked it acts on the other lane's controls and
        // captions, as the second list gives.
        const auto mirrored = [&program](const char *name, const QString &block, const QStringList &own,
                                         const QStringList &other) {
            QTest::addRow("%s: %s", qPrintable(program), name) << program << false << block << own;
            QTest::addRow("%s: %s, ticked", qPrintable(program), name) << program << true << block << other;
        };

        // The reaction time swaps sides with the camera box. The pass times below stay on their
        // own lane in both settings.
        mirrored("RA", "RA:0.512", {"lblReaA=0.512", "+lblERT", "+imgERT"}, {"lblReaB=0.512", "+lblDRT", "+imgDRT"});
        mirrored("RB", "RB:0.498", {"lblReaB=0.498", "+lblDRT", "+imgDRT"}, {"lblReaA=0.498", "+lblERT", "+imgERT"});
        both("PA", "PA:1.234", {"lbl60A=1.234", "+lblE60Pes", "+imgE60pes"});
        both("PB", "PB:1.301", {"lbl60B=1.301", "+lblD60pes", "+imgD60Pes"});
        both("CA", "CA:4.4", {"lbl100A=4.4", "+lblEParc02", "+imgEParc02"});
        both("CB", "CB:4.5", {"lbl100B=4.5", "+lblDParc02", "+imgDParc02"});
        both("VA", "VA:251", {"lblVelA=251", "+lblEkm", "+imgEKm"});
        both("VB", "VB:249", {"lblVelB=249", "+lblDKm", "+imgDKm"});
        both("TPA", "TPA:6.543", {"lblTPistaA=6.543", "+lblEPista", "+imgEPista"});
        both("TPB", "TPB:6.6", {"lblTPistaB=6.6", "+lblDPista", "+imgDPista"});
        both("FA", "FA:9.876", {"lblTTotalA=9.876", "+lblEFim", "+imgEFim"});
        both("FB", "FB:9.9", {"lblTTotalB=9.9", "+lblDFim", "+imgDFim"});
        both("GanhaA", "GanhaA:", {"+imgGanhouA"});
        both("GanhaB", "GanhaB:x", {"+imgGanhouB"});
        both("DesclassA", "DesclassA:", {"+imgDesclaA"});
        both("DesclassB", "DesclassB:", {"+imgDesclaB"});
        mirrored("statusA Queimou", "statusA:Queimou", {"+imgQueA"}, {"+imgQueB"});
        mirrored("statusB Queimou", "statusB:Queimou", {"+imgQueB"}, {"+imgQueA"});
        // Only the exact word "Queimou" lights the red disc: a trailing blank or lower case leaves
        // the screen unchanged.
        both("statusA with a trailing blank", "statusA:Queimou ", {});
        both("statusA in lower case", "statusA:queimou", {});
        // In this program position keys change nothing on screen. The tempos-tv-v3 rows below show
        // them on lblPosA and lblPosB.
        both("posA", "posA:3", {});
        both("posAntB", "posAntB:1", {});
        both("unknown key", "Whatever:1", {});
        // Only the PA effect is expected, so lower-case "alinhar" does not clear the panel that
        // "Alinhar" clears.
        both("lower-case alinhar", "PA:0.5@alinhar:", {"lbl60A=0.5", "+lblE60Pes", "+imgE60pes"});
        // A piece without a colon, and a piece whose key is empty, leave the screen as it was.
        both("record without colon", "Alinhar", {});
        both("empty key", ":FA", {});

        mirrored("APS-HIGH", "APS-HIGH:", {"+imgPreA"}, {"+imgPreB"});
        mirrored("e_AA-HIGH", "e_AA-HIGH:", {"+imgStageA"}, {"+imgStageB"});
        mirrored("e_AB-HIGH", "e_AB-HIGH:", {"+imgQueA"}, {"+imgQueB"});
        mirrored("BPS-HIGH", "BPS-HIGH:", {"+imgPreB"}, {"+imgPreA"});
        mirrored("e_BA-HIGH", "e_BA-HIGH:", {"+imgStageB"}, {"+imgStageA"});
        mirrored("e_BB-HIGH", "e_BB-HIGH:", {"+imgQueB"}, {"+imgQueA"});
        mirrored("sA_Verde", "sA_Verde:", {"+imgStartA"}, {"+imgStartB"});
        mirrored("sB_Verde", "sB_Verde:", {"+imgStartB"}, {"+imgStartA"});
        // Each HIGH followed by its LOW ends with the screen as it was before the block.
        both("lamp key with a value", "APS-HIGH:1@APS-LOW:anything", {});
        both("e_AA LOW after HIGH", "e_AA-HIGH:@e_AA-LOW:", {});
        both("e_AB LOW after HIGH", "e_AB-HIGH:@e_AB-LOW:", {});
        both("BPS LOW after HIGH", "BPS-HIGH:@BPS-LOW:", {});
        both("e_BA LOW after HIGH", "e_BA-HIGH:@e_BA-LOW:", {});
        both("e_BB LOW after HIGH", "e_BB-HIGH:@e_BB-LOW:", {});
        // The LOW key of the lamp that lights imgQueA also takes down the red disc set by the
        // status word.
        both("red disc from status, out by e_AB-LOW", "statusA:Queimou@e_AB-LOW:", {});
        // All four lamps at once give the same set of lit images whether or not the camera box is
        // ticked, because the set is the same after the lanes swap.
        both("pre-stage and stage together", "APS-HIGH:@e_AA-HIGH:@BPS-HIGH:@e_BA-HIGH:",
             {"+imgPreA", "+imgStageA", "+imgPreB", "+imgStageB"});
        // Ticked, the lamps going off also recompose the lines, with " - " in the vehicle lines.
        mirrored("lamps off", "APS-HIGH:@sB_Verde:@GanhaA:@DesclassB:@e_AB-HIGH:@e_BB-HIGH:@DesligouLampadas:", {},
                 {"lblVeiculoA=# - ", "lblVeiculoB=# - "});

        // The one bar: no caption boxes, and a status word and a position per lane
        // that stay with their lane whatever the camera side.
        program = QStringLiteral("tempos-tv-v3");
        // In tempos-tv-v3 positions and status words stay with their own lane in both camera
        // settings; only the lamps and reaction times still swap.
        both("posAntA", "posAntA:3", {"lblPosA=3"});
        both("posA", "posA:2", {"lblPosA=2"});
        both("posAntB", "posAntB:4", {"lblPosB=4"});
        both("posB", "posB:1", {"lblPosB=1"});
        both("posAntA then posA: the last wins", "posAntA:3@posA:2", {"lblPosA=2"});
        // The position is written exactly as received, blanks included.
        both("position as received", "posB: 1 ", {"lblPosB= 1 "});
        both("GanhaA", "GanhaA:", {"+imgGanhouA", "lblStatusA=VENCEU"});
        both("GanhaB", "GanhaB:x", {"+imgGanhouB", "lblStatusB=VENCEU"});
        both("DesclassA", "DesclassA:", {"+imgDesclaA", "lblStatusA=Desclass"});
        both("DesclassB", "DesclassB:", {"+imgDesclaB", "lblStatusB=Desclass"});
        // The later key replaces the word, while both images stay lit.
        both("DesclassA after GanhaA", "GanhaA:@DesclassA:", {"+imgGanhouA", "+imgDesclaA", "lblStatusA=Desclass"});
        mirrored("statusA Queimou writes no word", "statusA:Queimou", {"+imgQueA"}, {"+imgQueB"});
        // Here the reaction time shows only its caption label; no image joins it, unlike
        // tempos-tv.
        mirrored("RA", "RA:0.512", {"lblReaA=0.512", "+lblERT"}, {"lblReaB=0.512", "+lblDRT"});
        both("PB", "PB:1.301", {"lbl60B=1.301", "+lblD60pes"});
        both("TPA", "TPA:6.543", {"lblTPistaA=6.543", "+lblEPista"});
        both("FA reveals its caption", "FA:9.876", {"lblTTotalA=9.876", "+lblEFim"});
        both("FB reveals its caption", "FB:9.9", {"lblTTotalB=9.9", "+lblDFim"});
        both("Nova leaves the words", "GanhaB:@posB:2@Nova:", {"+imgGanhouB", "lblStatusB=VENCEU", "lblPosB=2"});
        // Ticked, the lamps going off also hide lane A's vehicle line, which reads "# - ", while
        // lane B's line stays shown with the same text.
        mirrored("lamps off leave the words", "GanhaA:@posA:1@DesligouLampadas:", {"lblStatusA=VENCEU", "lblPosA=1"},
                 {"lblStatusA=VENCEU", "lblPosA=1", "-lblVeiculoA=# - ", "lblVeiculoB=# - "});
        // Expected as no change at all: Alinhar brings every word, position and image back to the
        // state at start.
        both("Alinhar blanks the words", "GanhaA:@posA:1@DesclassB:@posAntB:2@Alinhar:", {});
    }
    // The expected state comes from a snapshot taken after the camera box is set, so the tick's
    // own effect on screen is never counted as a change made by the feed.
    void keys()
    {
        QFETCH(QString, program);
        // Every program other than tempos-tv needs a rig of its own, which replaces the one built
        // by init.
        if (program != QLatin1String("tempos-tv"))
            rig = std::make_unique<OverlayRig>(overlayProgram(program), false);
        QFETCH(bool, ticked);
        QFETCH(QString, block);
        QFETCH(QStringList, changes);
        rig->ctl<QCheckBox>("ckCameraPos")->setChecked(ticked);
        QMap<QString, QString> expected = snapshot(rig->window.get());
        applyExpectations(expected, changes);
        rig->feed(block);
        const QMap<QString, QString> seen = snapshot(rig->window.get());
        // Only controls present before the feed are compared. A control missing afterwards reads
        // as an empty value and fails the comparison.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(seen.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + seen.value(it.key()) + " instead of " + it.value()));
    }

    // The camera box is read when a key comes: lamps lit before ticking stay where they were lit.
    void tickBetweenLampKeys()
    {
        // APS-HIGH lights lane A's pre-stage while unticked. After ticking, APS-LOW acts on the
        // other side, so imgPreA stays lit.
        rig->feed("APS-HIGH:");
        rig->ctl<QCheckBox>("ckCameraPos")->setChecked(true);
        rig->feed("APS-LOW:");
        QVERIFY(rig->shown("imgPreA"));
        QVERIFY(!rig->shown("imgPreB"));
        // Fed after the tick, RA lands on lane B's reaction time while PA stays on lane A.
        rig->feed("RA:0.512@PA:1.234");
        QCOMPARE(rig->text("lblReaB"), "0.512");
        QCOMPARE(rig->text("lbl60A"), "1.234");
        rig->feed("DesligouLampadas:");
        QVERIFY(!rig->shown("imgPreA"));
    }

    // Each lane's seven fields, in the order given on the laneA column, compared against the lane
    // state rather than the labels.
    void laneState_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("laneA"); // num, pil, apelido, car, cat, bat, rt
        QTest::addColumn<QStringList>("laneB");
        const QStringList empty(7);
        // A name of three words keeps its first and last: "ANA MARIA COSTA" becomes "ANA COSTA".
        QTest::addRow("lane A texts") << "num_pilotoA:12@carA:X@catA:Pro@BatA:2@apelidoA:Zé@pilA:ANA MARIA COSTA@RA:0.5"
                                      << QStringList{"12", "ANA COSTA", "Zé", "X", "Pro", "2", "0.5"} << empty;
        QTest::addRow("lane B texts") << "num_pilotoB:7@carB:Opala@catB:Street@BatB:1@apelidoB:Tio@pilB:JOAO@RB:0.61"
                                      << empty << QStringList{"7", "JOAO", "Tio", "Opala", "Street", "1", "0.61"};
        QTest::addRow("values kept as received") << "carA: spaced  @num_pilotoA:0012"
                                                 << QStringList{"0012", "", "", " spaced  ", "", "", ""} << empty;
        // When the first and last word are the same, the name is shown once.
        QTest::addRow("same first and last word") << "pilA:ANA ANA" << QStringList{"", "ANA", "", "", "", "", ""} << empty;
        QTest::addRow("empty name") << "pilA:X@pilA:" << QStringList(7) << empty;
        // Only a blank splits words. A final blank makes the last word empty, giving "ANA "; a
        // leading blank makes the first word empty, giving " COSTA". A tab leaves the name whole.
        QTest::addRow("name ending in a blank") << "pilA:ANA MARIA " << QStringList{"", "ANA ", "", "", "", "", ""} << empty;
        QTest::addRow("name beginning with a blank") << "pilA: ANA COSTA" << QStringList{"", " COSTA", "", "", "", "", ""} << empty;
        QTest::addRow("tab joins words") << "pilA:ANA\tMARIA COSTA" << QStringList{"", "ANA\tMARIA COSTA", "", "", "", "", ""} << empty;
        // Nova empties the name, nickname, car and category of both lanes but keeps lane A's
        // number, heat and reaction time.
        QTest::addRow("Nova empties names, cars, categories")
            << "num_pilotoA:12@carA:X@catA:Pro@BatA:2@apelidoA:Z@pilA:ANA@RA:0.5@carB:Y@pilB:BIA@Nova:"
            << QStringList{"12", "", "", "", "", "2", "0.5"} << empty;
    }
    void laneState()
    {
        QFETCH(QString, block);
        QFETCH(QStringList, laneA);
        QFETCH(QStringList, laneB);
        rig->feed(block);
        // Each lane's state is read straight from the window's lane model, so the check does not
        // depend on what any label shows.
        for (const auto &[lane, expected] : {std::pair{Lane::A, laneA}, std::pair{Lane::B, laneB}}) {
            const LaneState &s = rig->window->lanes().lane(lane);
            QCOMPARE((QStringList{s.num, s.pil, s.apelido, s.car, s.cat, s.bat, s.rt}), expected);
        }
    }

    // "Nova" changes no label: the lines keep their text until the next clearing.
    void novaLeavesTheLabels()
    {
        // Alinhar first puts the fed lane values on the labels, so that the Nova below has
        // something it could change.
        rig->feed("pilA:ANA@carA:X@num_pilotoA:12@Alinhar:");
        const QMap<QString, QString> before = snapshot(rig->window.get());
        rig->feed("Nova:");
        QCOMPARE(snapshot(rig->window.get()), before);
        // The next clearing redraws from what Nova left in the lane state: the name is gone, and
        // the number 12 stays with an empty car.
        rig->feed("Alinhar:");
        QCOMPARE(rig->text("lblPilotoA"), "");
        QCOMPARE(rig->text("lblVeiculoA"), "#12 | ");
    }

    // escondeTempo sets the choice to No and mostraTempo sets it to Yes. With No, FA, TPB,
    // Largada, Nova and Alinhar put the covers up. With Yes, TPA, Largada, Nova and Alinhar take
    // them down, while FA and the lamps going off leave them as they are.
    void covers_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<ShowTimes>("showTimes");
        QTest::addColumn<bool>("covered");
        QTest::addRow("no choice yet: FA") << "FA:9.876" << ShowTimes::Unset << false;
        QTest::addRow("no choice yet: Largada") << "Largada:" << ShowTimes::Unset << false;
        QTest::addRow("choice alone moves nothing") << "escondeTempo:" << ShowTimes::No << false;
        QTest::addRow("escondeTempo then FA") << "escondeTempo:@FA:9.876" << ShowTimes::No << true;
        // The first FA covers the times under No. After mostraTempo, the second FA leaves them
        // covered.
        QTest::addRow("FA never takes them down") << "escondeTempo:@FA:1@mostraTempo:@FA:9.876" << ShowTimes::Yes << true;
        QTest::addRow("TPA takes them down") << "escondeTempo:@FA:1@mostraTempo:@TPA:6.543" << ShowTimes::Yes << false;
        QTest::addRow("TPA puts them up again for N") << "escondeTempo:@TPB:6.5" << ShowTimes::No << true;
        QTest::addRow("Largada, N") << "escondeTempo:@Largada:" << ShowTimes::No << true;
        QTest::addRow("Largada, S") << "escondeTempo:@Largada:@mostraTempo:@Largada:" << ShowTimes::Yes << false;
        QTest::addRow("Nova, N") << "escondeTempo:@Nova:" << ShowTimes::No << true;
        QTest::addRow("Nova, S") << "escondeTempo:@FB:1@mostraTempo:@Nova:" << ShowTimes::Yes << false;
        QTest::addRow("Alinhar, N") << "escondeTempo:@Alinhar:" << ShowTimes::No << true;
        QTest::addRow("Alinhar, S") << "escondeTempo:@Largada:@mostraTempo:@Alinhar:" << ShowTimes::Yes << false;
        QTest::addRow("lamps off leaves them") << "escondeTempo:@Largada:@mostraTempo:@DesligouLampadas:" << ShowTimes::Yes << true;
    }
    void covers()
    {
        QFETCH(QString, block);
        QFETCH(bool, covered);
        rig->feed(block);
        // QTEST fetches the expected choice from the showTimes column and compares it here.
        QTEST(rig->window->lanes().covers().showTimes(), "showTimes");
        QCOMPARE(rig->shown("pnlEscondeA"), covered);
        QCOMPARE(rig->shown("pnlEscondeB"), covered);
    }

    // What the operator finds on screen to set up before going on air.
    void setUpControlsAtStart_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("tempos-tv") << "tempos-tv" << QStringList{"ckCameraPos"};
        QTest::addRow("tempos-tv-v3") << "tempos-tv-v3" << QStringList{"ckCameraPos", "mLog", "Memo1", "ListBox1"};
    }
    // Of the six set-up controls, exactly those in the row's list must be shown at start.
    void setUpControlsAtStart()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, shown);
        rig = std::make_unique<OverlayRig>(overlayProgram(program), false);
        for (const char *name : {"ckCameraPos", "mLog", "Memo1", "ListBox1", "ListBox2", "mBD"})
            QVERIFY2(rig->shown(name) == shown.contains(QLatin1String(name)), name);
    }

    // The operator's clicks on the background hide the set-up controls; a
    // double-click also sets the height: the outer one, or the client one of the bar.
    void backgroundClicks_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QPoint>("onBackground");
        QTest::addColumn<bool>("clientHeight"); // else the outer height, frame included
        QTest::addColumn<int>("height");
        QTest::addRow("tempos-tv") << "tempos-tv" << QPoint(700, 200) << false << 550;
        QTest::addRow("tempos-tv-v3") << "tempos-tv-v3" << QPoint(700, 50) << true << 104;
    }
    // The first click hides every set-up control and, in both programs, leaves the window 551
    // high. The double-click then sets the height: the outer height of 550 for tempos-tv, or the
    // client height of 104 for the bar.
    void backgroundClicks()
    {
        QFETCH(QString, program);
        QFETCH(QPoint, onBackground);
        QFETCH(bool, clientHeight);
        QFETCH(int, height);
        rig = std::make_unique<OverlayRig>(overlayProgram(program), false);
        // The hidden set-up controls are shown first, so the click has something to hide.
        for (const char *name : {"mLog", "Memo1", "ListBox1", "ListBox2"})
            rig->ctl(name)->show();
        auto *background = rig->ctl("imgFundo");
        QTest::mouseClick(background, Qt::LeftButton, {}, onBackground);
        for (const char *name : {"ckCameraPos", "mLog", "Memo1", "ListBox1", "ListBox2"})
            QVERIFY2(!rig->shown(name), name);
        QCOMPARE(rig->window->height(), 551);
        QTest::mouseDClick(background, Qt::LeftButton, {}, onBackground);
        QCOMPARE(clientHeight ? rig->window->height() : rig->window->frameGeometry().height(), height);
    }

    void idleCountdown_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("counting");
        QTest::addRow("any record") << "carA:X" << true;
        QTest::addRow("a piece without colon") << "nothing" << true;
        QTest::addRow("Nova last") << "carA:X@Nova:" << false;
        QTest::addRow("Nova then a record") << "Nova:@carA:X" << true;
        // Even the empty piece after Nova starts the countdown again.
        QTest::addRow("Nova then the empty piece") << "Nova:@" << true;
        QTest::addRow("FA arms it after Nova") << "Nova:@FA:1" << true;
    }
    // The classification is forced onto the screen with its page timer running. Any block then
    // stops the pages and brings the run panel back. The idle countdown runs afterwards unless
    // Nova is the block's last piece.
    void idleCountdown()
    {
        QFETCH(QString, block);
        QFETCH(bool, counting);
        rig->window->carousel().resumePages();
        rig->ctl("pnlClass")->show();
        rig->ctl("pnlTempos")->hide();
        rig->feed(block);
        QCOMPARE(rig->window->carousel().idleTimer().isActive(), counting);
        QVERIFY(!rig->window->carousel().pageTimer().isActive());
        QVERIFY(rig->shown("pnlTempos"));
        QVERIFY(!rig->shown("pnlClass"));
    }
};

// With the real database: vehicle codes re-open the lane queries, and a
// console whose database refuses the login leaves the window as designed.
class TestOverlayWithDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Skipped, rather than failed, when no test database server is configured.
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
    }

    void failingCodeStopsItsBlock()
    {
        // Both lane queries look up vehicle 7. "$7" is accepted as a code and opens the same row
        // as "7".
        OverlayRig rig(true, openEventSeed() << "insert into VEICULO (CODIGO, PILOTO) values (7, 'ANA')");
        rig.feed("cod_pilotoA:7@cod_pilotoB:$7");
        QVERIFY(rig.window->qryDadosPilotoA.isOpen());
        QCOMPARE(rig.window->qryDadosPilotoA.text("PILOTO"), "ANA");
        QCOMPARE(rig.window->qryDadosPilotoB.text("PILOTO"), "ANA");

        // The failing code ends its block. carA:Old, fed before it, is applied; carA:X after it is
        // dropped. Lane A's query is left closed, while lane B's stays open.
        rig.feed("carA:Old@cod_pilotoA:abc@carA:X@");
        QCOMPARE(rig.lastLog(), "'abc' is not a valid integer value");
        QCOMPARE(rig.window->lanes().lane(Lane::A).car, "Old");
        QVERIFY(!rig.window->qryDadosPilotoA.isOpen());
        QVERIFY(rig.window->qryDadosPilotoB.isOpen());

        rig.feed("carA:Next"); // the next block is handled as usual
        QCOMPARE(rig.window->lanes().lane(Lane::A).car, "Next");
    }

    // The failure ends the creation handler in discovery: no set-up of the run
    // screen, so the idle timer keeps running and the design texts stand.
    void creationHandlerStopsAtAFailedDiscovery()
    {
        // The creation handler is not run by the rig, so the test can call FormCreate itself with
        // a password the database refuses.
        OverlayRig rig(true, openEventSeed(), false);
        rig.dm->Zconet.options().password = "wrong";
        QVERIFY_THROWS_EXCEPTION(Failure, rig.window->FormCreate());
        QVERIFY(rig.window->carousel().idleTimer().isActive());
        // The design-time texts still stand because the run screen was never set up.
        QCOMPARE(rig.text("lblPilotoA"), "PILOTO A (APELIDO)");
        QVERIFY(rig.shown("lblReaA"));
        rig.feed("carA:X@Alinhar:"); // the first clearing blanks them
        QCOMPARE(rig.text("lblPilotoA"), "");
    }
};

int main(int argc, char **argv)
{
    // Both suites share one headless application and always both run. The exit status is nonzero
    // if either reports failed tests.
    HeadlessApplication app(argc, argv);
    TestOverlayDispatch dispatch;
    TestOverlayWithDatabase withDatabase;
    return QTest::qExec(&dispatch, argc, argv) | QTest::qExec(&withDatabase, argc, argv);
}

#include "test_overlay_dispatch.moc"
