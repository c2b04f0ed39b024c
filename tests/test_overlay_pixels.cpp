// The run overlay as the video mixer sees it: grabbed pixels at the places
// and in the colours of the layout.
#include "test_overlay_rig.h"
#include "testmain.h"

#include <QFontInfo>

using namespace zev;

namespace {

const QColor kKey(255, 0, 255);

bool near(QRgb pixel, QColor colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
        && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

bool isRed(QRgb p) { return qRed(p) > 130 && qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; }
bool isGreen(QRgb p) { return qGreen(p) > 120 && qGreen(p) > qRed(p) + 50 && qGreen(p) > qBlue(p) + 50; }
bool isBlue(QRgb p) { return qBlue(p) > 120 && qBlue(p) > qRed(p) + 50; }
bool isAmber(QRgb p) { return qRed(p) > 180 && qGreen(p) > 80 && qGreen(p) < qRed(p) - 20 && qBlue(p) < qGreen(p) - 40; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
bool isPaleGrey(QRgb p)
{
    const int low = qMin(qRed(p), qMin(qGreen(p), qBlue(p))), high = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
    return low > 140 && high - low < 30;
}

double share(const QImage &image, QRect box, bool (*test)(QRgb))
{
    int hits = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            hits += test(image.pixel(x, y));
    return double(hits) / (box.width() * box.height());
}

const QRect kLampBoxA(538, 14, 42, 40);
const QRect kLampBoxB(740, 14, 42, 40);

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
    QImage shot() const { return rig->window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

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
        QFETCH(QPoint, place);
        QFETCH(QColor, colour);
        QFETCH(int, tolerance);
        const QRgb seen = shot().pixel(place);
        QVERIFY2(near(seen, colour, tolerance), qPrintable(describe(seen)));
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
        QTest::addRow("lane A reaction") << "RA" << "lblReaA" << 137;
        QTest::addRow("lane A total") << "FA" << "lblTTotalA" << 137;
        QTest::addRow("lane B 60 feet") << "PB" << "lbl60B" << 1248;
        QTest::addRow("lane B total") << "FB" << "lblTTotalB" << 1249;
    }
    void wideTimesKeepTheirRightEdge()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(int, rightEdge);
        auto *value = rig->ctl<Label>(qPrintable(label));
        rig->feed(key + ":0.5");
        const int narrow = value->width();
        rig->feed(key + ":123.4567");
        QVERIFY(value->width() > narrow);
        QCOMPARE(value->x() + value->width(), rightEdge);
        const QImage image = shot();
        const QRect text = value->geometry();
        // The last digit ends at the right edge, on the dark value cell.
        QVERIFY(share(image, QRect(rightEdge - 8, text.top(), 8, text.height()), isWhite) > 0.05);
        QCOMPARE(share(image, QRect(rightEdge + 1, text.top() + 4, 3, text.height() - 8), isWhite), 0.0);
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

ZEV_TEST_MAIN(TestOverlayPixels)
#include "test_overlay_pixels.moc"
