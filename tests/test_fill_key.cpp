// The fill-and-key output against the key-colour window in the same state
// (tests/support/fillkeycheck.h), for each program's main states, a record
// that changes both windows, and a photo with the key colour in it.
#include "tests/support/headlessapp.h"
#include "tests/support/fillkeycheck.h"
#include "tests/test_faceoff_rig.h"
#include "tests/test_overlay_rig.h"
#include "tests/testmain.h"

#include <QProcess>

using namespace zev::overlay;
using namespace onscreen;

namespace {

fillkey::Outputs outputsOf(zev::shell::Program &program)
{
    // The last change painted, then its frame presented.
    QCoreApplication::processEvents();
    zev::shell::FillKeyOutput::presentPending();
    zev::shell::FillKeyOutput *output = program.output();
    if (!output)
        return {};
    return {output->fillWindow().grab().toImage().convertToFormat(QImage::Format_RGB32),
            output->keyWindow().grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

QImage keyColourShot(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void checkAgainstKeyColour(QWidget &keyColourWindow, const fillkey::Outputs &out)
{
    fillkey::checkAgainstKeyColour(keyColourShot(keyColourWindow), fillkey::onAirArea(keyColourWindow), out);
}

// The face-off screen twice, on the key colour (shown) and on fill and key,
// both allowed to show cards.
struct FaceoffPair
{
    faceoffrig::Rig keyColour, fillKey;

    // False when the test cannot go on: no test server, or a failure.
    bool start()
    {
        keyColour.start();
        fillKey.start(zev::text::Output::FillKey);
        if (QTest::currentTestFailed() || !keyColour.window || !fillKey.window)
            return false;
        keyColour.window->show();
        if (!QTest::qWaitForWindowExposed(keyColour.window.get()))
            return false;
        for (faceoffrig::Rig *rig : {&keyColour, &fillKey})
            rig->window->allowShowing();
        return true;
    }
    void feed(const QString &block)
    {
        for (faceoffrig::Rig *rig : {&keyColour, &fillKey})
            rig->feed(block);
    }
};

// A finished run: both lanes named, times, lamps and the winner.
const QString kFinishedRun = QStringLiteral(
    "pilA:ANA COSTA@pilB:BRUNO LIMA@catA:PRO@catB:PRO@BatA:1@BatB:2@Alinhar:@GanhaA:@DesclassB:@posA:1@posB:12"
    "@RA:0.512@RB:0.498@FA:7.441@FB:7.902");

} // namespace

class TestFillKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runOverlays_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("block");
        for (const auto &[name, variant] : overlayPrograms()) {
            QTest::addRow("%s, cleared", qPrintable(name)) << name << QString();
            QTest::addRow("%s, finished run", qPrintable(name)) << name << kFinishedRun;
        }
    }
    void runOverlays()
    {
        QFETCH(QString, program);
        QFETCH(QString, block);
        const OverlayVariant &variant = overlayProgram(program);
        OverlayRig keyColour(variant, false);
        OverlayRig fillKey(variant, false, {}, true, zev::text::Output::FillKey);
        for (OverlayRig *rig : {&keyColour, &fillKey})
            if (!block.isEmpty())
                rig->feed(block);
        // The crew's status tells the two outputs apart.
        QCOMPARE(zev::shell::snapshotOf(*keyColour.window, keyColour.program->activity(), {}).output, "key-colour");
        QCOMPARE(zev::shell::snapshotOf(*fillKey.window, fillKey.program->activity(), {}).output, "fill-key");
        checkAgainstKeyColour(*keyColour.window, outputsOf(*fillKey.program));
    }

    // The crew's clicks on the fill window reach the screen's controls under
    // them: a click on the background hides the set-up controls, a double
    // click cuts the window to the bar, and both outputs follow its size.
    void clicksOnTheFill()
    {
        OverlayRig rig(temposTvV3Variant(), false, {}, true, zev::text::Output::FillKey);
        zev::shell::FillKeyOutput *output = rig.program->output();
        QVERIFY(output);
        const QPoint onTheBar(400, 20);
        QVERIFY(!rig.ctl("ckCameraPos")->isHidden());
        QTest::mouseClick(&output->fillWindow(), Qt::LeftButton, {}, onTheBar);
        QVERIFY(rig.ctl("ckCameraPos")->isHidden());
        QVERIFY(rig.ctl("mLog")->isHidden());

        const int before = rig.window->height();
        QTest::mouseDClick(&output->fillWindow(), Qt::LeftButton, {}, onTheBar);
        QCOMPARE_NE(rig.window->height(), before);
        QCOMPARE(output->fillWindow().size(), rig.window->size());
        QCOMPARE(output->keyWindow().size(), rig.window->size());
        const fillkey::Outputs out = outputsOf(*rig.program);
        QCOMPARE(out.key.size(), rig.window->size());
        QCOMPARE(qRed(out.key.pixel(onTheBar)), 255);
    }

    // Closing either output closes the screen and the other output.
    void closingEitherWindow_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::addRow("fill") << true;
        QTest::addRow("key") << false;
    }
    void closingEitherWindow()
    {
        QFETCH(bool, fill);
        OverlayRig rig(temposTvVariant(), false, {}, true, zev::text::Output::FillKey);
        zev::shell::FillKeyOutput *output = rig.program->output();
        QVERIFY(output);
        QVERIFY(output->fillWindow().isVisible() && output->keyWindow().isVisible());
        QVERIFY((fill ? output->fillWindow() : output->keyWindow()).close());
        QVERIFY(!rig.window->isVisible());
        QVERIFY(!output->fillWindow().isVisible());
        QVERIFY(!output->keyWindow().isVisible());
    }

    // The cards roll in on "Alinhar": both windows change with the one
    // record, and agree with the key-colour window after it.
    void faceoffCards()
    {
        FaceoffPair screens;
        if (!screens.start())
            return;
        const fillkey::Outputs before = outputsOf(*screens.fillKey.program);
        screens.feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:");
        const fillkey::Outputs after = outputsOf(*screens.fillKey.program);
        QVERIFY(after.fill != before.fill);
        QVERIFY(after.key != before.key);
        checkAgainstKeyColour(*screens.keyColour.window, after);
    }

    // A car photo with a magenta area (made by ImageMagick): the mixer keys it
    // out of the key-colour window, the keyer shows it from the fill.
    void photoWithTheKeyColour()
    {
        QProcess convert;
        convert.start(QStringLiteral("convert"), {"-size", "150x100", "xc:#78b4e6", "-fill", "#ff00ff", "-draw",
                                                  "rectangle 40,30 109,69", "png:-"});
        if (!convert.waitForFinished(10000) || convert.exitCode() != 0)
            QSKIP("ImageMagick's convert is missing");
        const QByteArray photo = convert.readAllStandardOutput();

        FaceoffPair screens;
        if (!screens.start())
            return;
        for (faceoffrig::Rig *rig : {&screens.keyColour, &screens.fillKey})
            rig->setBlob("VEICULO", 1, "FOTO_CARRO", photo);
        screens.feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:");
        const QImage shot = keyColourShot(*screens.keyColour.window);
        const fillkey::Outputs out = outputsOf(*screens.fillKey.program);
        QWidget *car = screens.keyColour.ctl("imgCarroA");
        const QRect area(car->mapTo(screens.keyColour.window.get(), QPoint()), car->size());
        int keyedInPhoto = 0, shownInFill = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (isKey(shot.pixel(x, y))) {
                    ++keyedInPhoto;
                    shownInFill += isKey(out.fill.pixel(x, y)) && qRed(out.key.pixel(x, y)) == 255;
                }
        QVERIFY2(keyedInPhoto > 5000, qPrintable(QString::number(keyedInPhoto)));
        QCOMPARE(shownInFill, keyedInPhoto);
    }
};

ZEV_TEST_MAIN(TestFillKey)
#include "test_fill_key.moc"
