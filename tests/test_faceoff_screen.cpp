// The face-off screen as the mixer sees it: a grab of the filled screen
// checked at the places of its layout (artwork at its own size, photos in
// their fit modes and drawing order, texts, cuts at the panel edges, key
// colour everywhere else), and the program's windows.
#include "assets/artwork.h"
#include "faceoff/faceoffprogram.h"
#include "tests/support/onscreen.h"
#include "tests/test_faceoff_rig.h"
#include "tests/testmain.h"

using namespace faceoffrig;

namespace {

int whitePixels(const QImage &image, const QRect &area)
{
    return onscreen::count(image, area, onscreen::isWhite);
}

// The first white pixel of the logo strip, where it must show on screen.
QPoint whiteOfTheLogoStrip()
{
    const QImage strip = artwork::logoStrip();
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (onscreen::isWhite(strip.pixel(x, y)))
                return {x, y};
    return {};
}

} // namespace

class TestFaceoffScreen : public QObject
{
    Q_OBJECT

    Rig rig;
    QImage screen;

private Q_SLOTS:
    // One showing for the whole suite: a long name on lane B that must wrap.
    void initTestCase()
    {
        rig.start();
        if (!rig.window)
            return;
        rig.exec("update VEICULO set PILOTO = 'Maximiliano Vasconcelos', APELIDO = 'Barbudo' where CODIGO = 2");
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        rig.window->allowShowing();
        rig.feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:");
        QVERIFY(rig.ctl("pnlPilotoB")->isVisible());
        screen = rig.window->grab().toImage();
        QCOMPARE(screen.size(), QSize(1784, 900));
    }
    void cleanupTestCase() { rig.stop(); }

    void pixels_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("expected");
        QTest::addColumn<int>("tolerance");
        const QImage card = artwork::cardFrame(), emblem = artwork::versusEmblem(), strip = artwork::logoStrip();
        const QPoint cardA(120, 34), cardB(1279, 35), logo(816, 0), versus(768, 576);
        const QPoint white = whiteOfTheLogoStrip();

        QTest::addRow("card A frame at its own size") << cardA + QPoint(372, 300) << card.pixel(372, 300) << 0;
        QTest::addRow("card A frame, corner tab") << cardA + QPoint(110, 3) << card.pixel(110, 3) << 0;
        QTest::addRow("card A below the frame") << cardA + QPoint(200, 605) << kKey << 0;
        QTest::addRow("card B frame at its own size") << cardB + QPoint(372, 300) << card.pixel(372, 300) << 0;
        QTest::addRow("card B below the frame") << cardB + QPoint(200, 595) << kKey << 0;

        // Lane A: a 360 x 320 photo shrunk to 313 x 278 over a 150 x 100 car stretched to 304 x 203.
        QTest::addRow("car A stretched to its box's top-left") << cardA + QPoint(23, 80) << kSkyA.rgb() << 12;
        QTest::addRow("photo A shrunk to its box's left edge") << cardA + QPoint(52, 300) << kPhotoA.rgb() << 12;
        QTest::addRow("photo A over car A") << cardA + QPoint(200, 200) << kPhotoA.rgb() << 12;
        // Lane B: a 100 x 80 photo that fits stays at its own size, centred in its box.
        QTest::addRow("photo B at its own size") << cardB + QPoint(158, 277) << kPhotoB.rgb() << 12;
        QTest::addRow("car B where a stretched photo would be") << cardB + QPoint(60, 190) << QColor(Qt::darkGreen).rgb() << 40;

        // The logo, 240 x 120, stretched to 200 x 100 in a box that starts 22 px left of its panel.
        QTest::addRow("logo at the panel's left edge") << logo + QPoint(0, 120) << kLogo.rgb() << 12;
        QTest::addRow("logo's right end") << logo + QPoint(170, 120) << kLogo.rgb() << 12;
        QTest::addRow("logo's white left out") << logo + QPoint(178, 120) << kKey << 0;
        QTest::addRow("above the logo") << logo + QPoint(100, 60) << kKey << 0;
        QTest::addRow("left of the logo panel") << logo + QPoint(-4, 120) << kKey << 0;

        QTest::addRow("versus emblem at its own size") << versus + QPoint(130, 40) << emblem.pixel(130, 40) << 0;
        QTest::addRow("logo strip over the emblem") << versus + QPoint(26, 254) + white << strip.pixel(white) << 0;
        QTest::addRow("beside the logo strip") << versus + QPoint(5, 300) << kKey << 0;

        QTest::addRow("top-left corner") << QPoint(10, 10) << kKey << 0;
        QTest::addRow("hidden button") << QPoint(700, 330) << kKey << 0;
        QTest::addRow("hidden log") << QPoint(600, 470) << kKey << 0;
        QTest::addRow("hidden record list") << QPoint(1100, 400) << kKey << 0;
        QTest::addRow("bottom-right corner") << QPoint(1780, 896) << kKey << 0;
    }
    void pixels()
    {
        QFETCH(QPoint, at);
        QFETCH(QRgb, expected);
        QFETCH(int, tolerance);
        const QRgb seen = screen.pixel(at);
        QVERIFY2(near(seen, expected, tolerance),
                 qPrintable(QString("#%1 where #%2 belongs").arg(seen & 0xffffff, 6, 16, QChar('0')).arg(expected & 0xffffff, 6, 16, QChar('0'))));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QRect>("area"); // on the screen, below the photo or in the card's corner
        QTest::addRow("name A") << "lblNomeA" << 23 << true << QRect(174, 495, 291, 54);
        QTest::addRow("vehicle A") << "lblVeiculoA" << 16 << false << QRect(181, 560, 266, 41);
        QTest::addRow("corner A") << "Label1" << 21 << false << QRect(125, 40, 94, 25);
        QTest::addRow("name B") << "lblNomeB" << 23 << true << QRect(1325, 496, 311, 59);
        QTest::addRow("vehicle B") << "lblVeiculoB" << 16 << false << QRect(1352, 565, 231, 41);
        QTest::addRow("corner B") << "Label2" << 21 << false << QRect(1284, 41, 94, 25);
    }
    // White text in the on-air face, centred where the layout centres it.
    void texts()
    {
        QFETCH(QString, label);
        QFETCH(QRect, area);
        const auto *widget = rig.ctl<Label>(qPrintable(label));
        QCOMPARE(widget->font().family(), "Futura Md BT");
        QTEST(widget->font().pixelSize(), "pixelSize");
        QTEST(widget->font().bold(), "bold");
        QVERIFY(whitePixels(screen, area) > 20);
        if (widget->alignment() != Align::Center)
            return;
        const auto [left, right] = onscreen::inkColumns(screen, area, onscreen::isWhite);
        QVERIFY2(qAbs((left + right) / 2 - area.center().x()) <= 3, qPrintable(QString("text from %1 to %2").arg(left).arg(right)));
    }

    void longNameWraps()
    {
        QCOMPARE(rig.ctl<Label>("lblNomeB")->text(), "Maximiliano Vasconcelos (Barbudo)");
        const QRect area(1325, 496, 311, 59); // lane B's name
        const int half = area.height() / 2;
        QVERIFY(whitePixels(screen, area.adjusted(0, 0, 0, -half)) > 20);
        QVERIFY(whitePixels(screen, area.adjusted(0, half, 0, 0)) > 20);
    }

    // A corner text wider than its card is cut at the card's right edge.
    void cornerTextCutAtTheCardEdge()
    {
        auto *corner = rig.ctl<Label>("Label1");
        corner->setText("PRIMEIRO LUGAR NO RANKING DA TEMPORADA 2024 MMMMMMM");
        QVERIFY(corner->width() > 386);
        const QImage cut = rig.window->grab().toImage();
        const QRect card(120, 34, 386, 620);
        QVERIFY(whitePixels(cut, QRect(card.right() - 60, card.top() + 6, 60, 25)) > 20);
        QCOMPARE(whitePixels(cut, QRect(card.right() + 1, card.top(), 200, 40)), 0);
    }

    // tela-lista: no guard against a second copy, no clock, a sizeable window,
    // and the pairing-list window built after it and never shown.
    void programAndWindows()
    {
        const ProgramProfile profile = telaListaProgram();
        QCOMPARE(profile.title, "ZEV - Tela Lista");
        QVERIFY(!profile.singleInstance);
        ThreadedConsole console; // answers no discovery
        QVERIFY(console.start());
        QTemporaryDir photos;
        StartOptions shown = kScreenInTest;
        shown.show = true;
        const auto program = startProgram(profile, loopbackSettings(console, {}, photos.path(), {.discoveryWaitMs = 30}), shown);
        MainWindow *window = &program->window();
        window->link.TimerErro.stop();
        QCOMPARE(window->windowTitle(), "ZEV - Tela Lista");
        QCOMPARE(window->size(), QSize(1784, 900));
        QVERIFY(window->maximumSize() != window->minimumSize());
        QVERIFY(!window->tmrHora.isActive());
        QVERIFY(!window->findChild<Label *>("lblHora"));

        auto *round02 = window->findChild<QWidget *>("frmRound02");
        QVERIFY(round02);
        QVERIFY(round02->isWindow());
        QVERIFY(round02->isHidden());
        QCOMPARE(round02->windowTitle(), "ZEV - Tela Lista");
        const auto *logo = control<Picture>(round02, "imgLogoEvento");
        QCOMPARE(logo->parentWidget()->objectName(), "pnlLogoEvento");
        QCOMPARE(logo->parentWidget()->geometry(), QRect(24, 24, 300, 250));
        QCOMPARE(logo->geometry(), QRect(48, 16, 200, 200));
        QVERIFY(!control<Picture>(round02, "imgLista")->isEmpty());
    }
};

ZEV_TEST_MAIN(TestFaceoffScreen)
#include "test_faceoff_screen.moc"
