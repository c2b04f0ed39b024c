// The run overlay as the video mixer sees it: grabbed pixels at the places
// and in the colours of the layout.
#include "tests/support/headlessapp.h"
#include "tests/support/onscreen.h"
#include "tests/test_overlay_rig.h"
#include "tests/testmain.h"
#include "assets/typeface.h"

#include <QFontInfo>

using namespace zev;
using namespace zev::artwork;
using namespace zev::overlay;
using namespace zev::shell;
using namespace onscreen;

namespace {

const QColor kKey(255, 0, 255);

const QRect kLampBoxA(538, 14, 42, 40);
const QRect kLampBoxB(740, 14, 42, 40);

QImage shotOf(const OverlayRig &rig)
{
    return rig.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The row of a places-and-colours table: the colour at that place of the grab.
void checkPlaceAndColour(const QImage &image)
{
    QFETCH(QPoint, place);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);
    const QRgb seen = image.pixel(place);
    QVERIFY2(near(seen, colour, tolerance), qPrintable(describe(seen)));
}

// The middle of a lamp box, well inside the disc (its rim is shaded and its highlight pale).
QRect discMiddle(QRect box)
{
    const QRect middle(0, 0, 16, 16);
    return middle.translated(box.center() - middle.center());
}

} // namespace

class TestOverlayPixels : public QObject
{
    Q_OBJECT

    std::unique_ptr<OverlayRig> rig;
    QImage shot() const { return shotOf(*rig); }

private Q_SLOTS:
    void init() { rig = std::make_unique<OverlayRig>(false); }
    void cleanup() { rig.reset(); }

    void windowAndTypeface()
    {
        QCOMPARE(rig->window->size(), QSize(1320, 551));
        QCOMPARE(rig->window->windowTitle(), "ZEV - Tempos na TV");
        // No on-air label falls back silently to a default face.
        QCOMPARE(QFontInfo(rig->ctl<Label>("lblPilotoA")->font()).family(), ensureTypeface());
        QCOMPARE(rig->ctl("pnlClass")->geometry(), QRect(0, 2, 1320, 519));
        QCOMPARE(rig->ctl("fotoPilotoB")->geometry(), QRect(806, 7, 89, 94));
        QCOMPARE(rig->ctl("imgGanhouA")->geometry(), kLampBoxA);
    }

    void placesAndColours_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("tolerance");
        QTest::addRow("key colour above the band") << QPoint(300, 3) << kKey << 0;
        QTest::addRow("key colour under the run display") << QPoint(660, 300) << kKey << 0;
        QTest::addRow("key colour between photo and strips") << QPoint(470, 110) << kKey << 0;
        QTest::addRow("key colour right of the run panel") << QPoint(1319, 20) << kKey << 0;
        QTest::addRow("key colour below the run panel") << QPoint(700, 545) << kKey << 0;
        QTest::addRow("name bar A, top") << QPoint(200, 7) << QColor(38, 118, 189) << 12;
        QTest::addRow("name bar A, bottom") << QPoint(200, 38) << QColor(24, 79, 126) << 12;
        QTest::addRow("name bar B, top") << QPoint(1000, 7) << QColor(38, 118, 189) << 12;
        QTest::addRow("lamp box") << QPoint(530, 10) << QColor(51, 51, 51) << 6;
    }
    void placesAndColours()
    {
        checkPlaceAndColour(shot());
    }

    void lamps()
    {
        QImage image = shot();
        QCOMPARE(share(image, kLampBoxA, isBlue), 0.0); // dark sockets only

        rig->feed("APS-HIGH:");
        image = shot();
        QVERIFY(isBlue(image.pixel(559, 22)));    // upper half lit
        QVERIFY(!isBlue(image.pixel(559, 46)));   // lower half still the socket
        QVERIFY(near(image.pixel(545, 16), QColor(51, 51, 51), 6)); // drawn transparent: no white corner

        rig->feed("e_AA-HIGH:");
        image = shot();
        QVERIFY(isBlue(image.pixel(559, 22)) && isBlue(image.pixel(559, 46))); // one full disc

        rig->feed("sA_Verde:");
        QVERIFY(share(shot(), discMiddle(kLampBoxA), isGreen) > 0.8); // green over blue

        rig->feed("DesclassB:");
        QVERIFY(share(shot(), discMiddle(kLampBoxB), isAmber) > 0.8);
    }

    // Lane B draws its red disc over the winner mark, lane A the winner over the red disc.
    void winnerAndRedLight()
    {
        rig->feed("GanhaB:@e_BB-HIGH:@e_AB-HIGH:@GanhaA:");
        const QImage image = shot();
        QVERIFY(share(image, discMiddle(kLampBoxB), isRed) > 0.8);
        QCOMPARE(share(image, discMiddle(kLampBoxA), isRed), 0.0);
        QVERIFY(share(image, discMiddle(kLampBoxA), isPaleGrey) > 0.2); // the light chequers
    }

    void wideTimesKeepTheirRightEdge_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("rightEdge");
        QTest::addColumn<int>("top"); // of the value's cell
        QTest::addRow("lane A reaction") << "RA" << "lblReaA" << 137 << 77;
        QTest::addRow("lane A total") << "FA" << "lblTTotalA" << 137 << 182;
        QTest::addRow("lane B 60 feet") << "PB" << "lbl60B" << 1248 << 97;
        QTest::addRow("lane B total") << "FB" << "lblTTotalB" << 1249 << 181;
    }
    void wideTimesKeepTheirRightEdge()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(int, rightEdge);
        QFETCH(int, top);
        auto *value = rig->ctl<Label>(qPrintable(label));
        rig->feed(key + ":0.5");
        const int narrow = value->width();
        rig->feed(key + ":123.4567");
        QVERIFY(value->width() > narrow);
        QCOMPARE(value->x() + value->width(), rightEdge);
        const QImage image = shot();
        // The last digit ends at the right edge, on the dark value cell.
        QVERIFY(share(image, QRect(rightEdge - 8, top, 8, 20), isWhite) > 0.05);
        QCOMPARE(share(image, QRect(rightEdge + 1, top + 4, 3, 12), isWhite), 0.0);
    }

    // A fixed name line cuts what does not fit: nothing is drawn past its box.
    void longNameIsCut()
    {
        rig->feed("pilA:WWWWWWWWWWWWWWWWWWWWWWWWWWWW WWWWWWWWWWWWW@Alinhar:");
        QCOMPARE(rig->ctl("lblPilotoA")->geometry(), QRect(11, 11, 380, 25));
        const QImage image = shot();
        QVERIFY(share(image, QRect(300, 12, 90, 22), isWhite) > 0.1);
        QCOMPARE(share(image, QRect(392, 12, 30, 22), isWhite), 0.0);
    }

    // The covers lie over key colour only: putting them up changes nothing on air.
    void coversChangeNothingOnAir()
    {
        const QImage before = shot();
        rig->feed("escondeTempo:@Largada:");
        QVERIFY(rig->shown("pnlEscondeA"));
        QCOMPARE(shot(), before);
    }

    void classificationBoard()
    {
        rig->ctl("pnlTempos")->hide();
        rig->ctl("pnlClass")->show();
        const QImage image = shot();
        QVERIFY2(near(image.pixel(160, 92), QColor(0, 51, 153), 16), qPrintable(describe(image.pixel(160, 92))));
        QVERIFY(near(image.pixel(600, 200), kKey, 0));
        QVERIFY(near(image.pixel(150, 540), kKey, 0)); // under the board, the window's key colour
    }
};

// The one bar as the mixer sees it: the bar across the top, everything else
// on the key colour.
class TestBarPixels : public QObject
{
    Q_OBJECT

    std::unique_ptr<OverlayRig> rig;
    QImage shot() const { return shotOf(*rig); }

private Q_SLOTS:
    void init() { rig = std::make_unique<OverlayRig>(temposTvV3Variant(), false); }
    void cleanup() { rig.reset(); }

    void window()
    {
        QCOMPARE(rig->window->size(), QSize(1629, 551));
        QCOMPARE(rig->window->windowTitle(), "ZEV - Tempos na TV V3");
        QCOMPARE(rig->ctl("pnlTempos")->geometry(), QRect(0, 0, 1629, 433));
        QCOMPARE(rig->ctl("pnlClass")->geometry(), QRect(0, 2, 1320, 519));
        const QObjectList stacking = rig->window->children();
        QVERIFY(stacking.indexOf(rig->ctl("pnlClass")) < stacking.indexOf(rig->ctl("pnlTempos")));
        QCOMPARE(rig->ctl("imgFundo")->size(), QSize(1632, 104));
        QCOMPARE(rig->ctl("imgGanhouA")->geometry(), QRect(190, 26, 32, 32));
        QCOMPARE(rig->ctl("imgQueB")->geometry(), QRect(190, 62, 32, 32));
        QCOMPARE(rig->ctl("ckCameraPos")->pos(), QPoint(175, 109));
        QCOMPARE(rig->ctl("pnlEscondeA")->geometry(), QRect(132, 186, 207, 195));
        QCOMPARE(rig->ctl("pnlEscondeB")->geometry(), QRect(1025, 184, 207, 195));
        QVERIFY(!rig->window->findChild<Picture *>("imgERT")); // no caption boxes
    }

    void placesAndColours_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("tolerance");
        QTest::addRow("bar background over the lamp cells") << QPoint(205, 12) << QColor(26, 27, 29) << 2;
        QTest::addRow("line between the lane rows") << QPoint(600, 60) << QColor(26, 27, 29) << 2;
        QTest::addRow("lane A cell, top") << QPoint(300, 26) << QColor(44, 128, 204) << 4;
        QTest::addRow("lane B cell, bottom") << QPoint(300, 95) << QColor(12, 50, 100) << 4;
        QTest::addRow("last column of the window, still the bar") << QPoint(1628, 50) << QColor(26, 27, 29) << 2;
        QTest::addRow("key colour under the bar") << QPoint(700, 104) << kKey << 0;
        QTest::addRow("key colour right of the run panel's content") << QPoint(1628, 300) << kKey << 0;
    }
    void placesAndColours()
    {
        checkPlaceAndColour(shot());
    }

    // Texts centred in their cells, near white, the reaction times white.
    void textsInTheirCells_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QRect>("cell"); // where the bar's artwork has it
        QTest::addRow("status A") << "lblStatusA" << QColor(248, 248, 248) << QRect(1448, 32, 125, 20);
        QTest::addRow("status B") << "lblStatusB" << QColor(248, 248, 248) << QRect(1451, 69, 118, 20);
        QTest::addRow("position A") << "lblPosA" << QColor(248, 248, 248) << QRect(1574, 32, 45, 20);
        QTest::addRow("position B") << "lblPosB" << QColor(248, 248, 248) << QRect(1574, 68, 45, 20);
        QTest::addRow("reaction A") << "lblReaA" << QColor(255, 255, 255) << QRect(725, 32, 60, 20);
        QTest::addRow("total B") << "lblTTotalB" << QColor(248, 248, 248) << QRect(1354, 69, 60, 20);
        QTest::addRow("name A") << "lblPilotoA" << QColor(248, 248, 248) << QRect(227, 31, 290, 22);
        QTest::addRow("category B") << "lblCategB" << QColor(248, 248, 248) << QRect(523, 71, 161, 16);
    }
    void textsInTheirCells()
    {
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        QFETCH(QRect, cell);
        rig->feed("pilA:ANA COSTA@catB:PRO@BatB:2@Alinhar:@GanhaA:@DesclassB:@posA:1@posB:12@RA:0.512@FB:7.441");
        QVERIFY(!rig->text(qPrintable(label)).isEmpty());
        const QImage image = shot();
        const QRgb text = brightest(image, cell);
        QVERIFY2(near(text, colour, 2), qPrintable(describe(text)));
        const auto [first, last] = inkColumns(image, cell, isWhite);
        QVERIFY(first > cell.left() && last < cell.right());
        QVERIFY2(qAbs((first - cell.left()) - (cell.right() - last)) <= 2, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    }

    // The lamp pictures are drawn 32 x 32 in the lamp cells, the winner of lane A too.
    void lampsIn32PixelBoxes_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("word"); // the lane's status word with it
        QTest::addRow("disqualified, lane A") << "DesclassA:" << 42 << "Desclass";
        QTest::addRow("disqualified, lane B") << "DesclassB:" << 78 << "";
    }
    void lampsIn32PixelBoxes()
    {
        QFETCH(QString, block);
        QFETCH(int, row);
        rig->feed(block);
        // The amber of the disc, inside its shaded rim, in the middle of the cell.
        const auto [first, last] = inkColumns(shot(), QRect(170, row, 70, 1), isAmber);
        QVERIFY2(first >= 190 && last <= 221 && last - first > 16, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
        QVERIFY(qAbs(first + last - 2 * 205) <= 2);
        QCOMPARE(rig->ctl("imgDesclaA")->size(), QSize(32, 32));
        QTEST(rig->text("lblStatusA"), "word");
    }

    void winnerOfLaneAInItsLampCell()
    {
        rig->feed("GanhaA:");
        QVERIFY(share(shot(), QRect(198, 34, 16, 16), isPaleGrey) > 0.2); // the light chequers
    }

    // The covers lie below the bar: times shown under them stay on air.
    void timesStayVisibleUnderTheCovers()
    {
        rig->feed("escondeTempo:@Largada:@FA:7.383");
        QVERIFY(rig->shown("pnlEscondeA"));
        QVERIFY(share(shot(), QRect(1355, 32, 60, 20), isWhite) > 0.05); // lane A's total
    }

    // The idle pages show nothing: the whole window is key colour.
    void classificationPanelShowsOnlyTheKeyColour()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        rig = std::make_unique<OverlayRig>(
            temposTvV3Variant(), true,
            QStringList(openEventSeed())
                << "insert into categoria (CODIGO, CATEGORIA, COD_CAMPEONATO, LISTA, MATA_MATA, SHARKTANK) values (10, 'PRO', 1, 'N', 'N', 'N')"
                << "insert into VEICULO (CODIGO, PLACA, PILOTO) values (1, '42', 'ANA')"
                << "insert into RESULTADOS (COD_EVENTO, COD_CATEGORIA, COD_VEICULO, BATERIA, tfinal, status) values (1, 10, 1, '1', 6.5, 'Valido')");
        rig->feed("RA:0.5@GanhaA:");
        rig->window->carousel().tmrIntervaloTimer();
        rig->window->carousel().tmrResultTimer();
        QCOMPARE(rig->text("lblClassCat"), "PRO"); // the page is filled, only not shown
        const QImage image = shot();
        QCOMPARE(share(image, image.rect(), isKey), 1.0);
    }
};

// The classification screen: the narrow board, numbers and names only.
class TestClassScreenPixels : public QObject
{
    Q_OBJECT

    std::unique_ptr<OverlayRig> rig;
    QImage shot() const { return shotOf(*rig); }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        rig = std::make_unique<OverlayRig>(
            classTvVariant(), true,
            QStringList(openEventSeed())
                << "insert into categoria (CODIGO, CATEGORIA, COD_CAMPEONATO, LISTA, MATA_MATA, SHARKTANK) values (10, 'PRO', 1, 'N', 'N', 'N')"
                << "insert into VEICULO (CODIGO, PLACA, PILOTO) values (1, '42', 'ANA MARIA')"
                << "insert into RESULTADOS (COD_EVENTO, COD_CATEGORIA, COD_VEICULO, BATERIA, tfinal, status) values (1, 10, 1, '1', 6.5, 'Valido')");
        rig->window->carousel().tmrResultTimer();
    }
    void cleanup() { rig.reset(); }

    void window()
    {
        QCOMPARE(rig->window->size(), QSize(230, 401));
        QCOMPARE(rig->window->windowTitle(), "ZEV - Class na TV");
        QCOMPARE(rig->ctl("imgFundoClass")->geometry(), QRect(0, 0, 218, 423));
        QCOMPARE(rig->ctl("lblClassNum01")->geometry(), QRect(37, 110, 32, 19));
        QCOMPARE(rig->ctl("lblClassNum10")->geometry(), QRect(37, 371, 32, 19));
        QCOMPARE(rig->ctl("lblClassPil01")->geometry(), QRect(71, 108, 141, 19));
        QCOMPARE(rig->ctl<Label>("lblClassNum01")->font().pixelSize(), 13);
        QCOMPARE(rig->text("lblClassTempo01"), localised("6.500")); // written, and never shown
        QVERIFY(!rig->shown("lblClassTempo01"));
    }

    void placesAndColours_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("tolerance");
        QTest::addRow("header") << QPoint(215, 42) << QColor(0, 71, 139) << 6;
        QTest::addRow("category bar") << QPoint(200, 94) << QColor(0, 71, 139) << 6;
        QTest::addRow("key colour above the panel") << QPoint(100, 0) << kKey << 0;
        QTest::addRow("key colour where the time cells were") << QPoint(224, 120) << kKey << 0;
    }
    void placesAndColours()
    {
        checkPlaceAndColour(shot());
    }

    // The number ends at the right of its box, the name starts at the left of its own.
    void numberAndNameOfTheFirstRow()
    {
        QCOMPARE(rig->text("lblClassNum01"), "42");
        QCOMPARE(rig->text("lblClassPil01"), "ANA");
        const QImage image = shot();
        const auto number = inkColumns(image, QRect(37, 112, 32, 19), isWhite);
        const auto name = inkColumns(image, QRect(71, 110, 141, 19), isWhite);
        QVERIFY2(number.second >= 37 + 32 - 4, qPrintable(QString::number(number.second)));
        QVERIFY2(name.first >= 71 && name.first <= 71 + 3, qPrintable(QString::number(name.first)));
    }
};

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    TestOverlayPixels runOverlay;
    TestBarPixels bar;
    TestClassScreenPixels classScreen;
    return QTest::qExec(&runOverlay, argc, argv) | QTest::qExec(&bar, argc, argv) | QTest::qExec(&classScreen, argc, argv);
}

#include "test_overlay_pixels.moc"
