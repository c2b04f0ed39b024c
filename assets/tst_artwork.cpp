#include "assets/artwork.h"
#include "tests/testmain.h"
#include "assets/typeface.h"

#include <QFontInfo>
#include <QTest>

#include <functional>

using namespace zev;

namespace {

constexpr QRgb kKey = qRgb(255, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);

using Painter = std::function<QImage()>;

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y);
}

QString rgb(QRgb c)
{
    return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

bool nearlyKey(QRgb c)
{
    return qAbs(qRed(c) - 255) <= 48 && qGreen(c) <= 48 && qAbs(qBlue(c) - 255) <= 48;
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typefaceResolvesTheOnAirFamily()
    {
        const QString family = artwork::ensureTypeface();
        QVERIFY(!family.isEmpty());
        QCOMPARE(artwork::ensureTypeface(), family);
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Futura Md BT"))).family(), family);
    }

    void sizesAndFormat_data()
    {
        QTest::addColumn<Painter>("paint");
        QTest::addColumn<QSize>("size");
        QTest::addRow("run background") << Painter(artwork::runBackground) << QSize(1320, 600);
        QTest::addRow("caption box A") << Painter(artwork::captionBoxLeft) << QSize(135, 21);
        QTest::addRow("caption box B") << Painter(artwork::captionBoxRight) << QSize(135, 21);
        QTest::addRow("pre-stage") << Painter(artwork::lampPreStage) << QSize(185, 185);
        QTest::addRow("stage") << Painter(artwork::lampStage) << QSize(185, 185);
        QTest::addRow("start") << Painter(artwork::lampStart) << QSize(179, 179);
        QTest::addRow("disqualified") << Painter(artwork::lampDisqualified) << QSize(179, 179);
        QTest::addRow("winner") << Painter(artwork::lampWinner) << QSize(179, 179);
        QTest::addRow("red light") << Painter(artwork::lampRedLight) << QSize(364, 364);
        QTest::addRow("board") << Painter(artwork::classificationBoard) << QSize(1320, 600);
        QTest::addRow("narrow board") << Painter(artwork::classificationBoardNarrow) << QSize(1320, 600);
        QTest::addRow("v3 bar") << Painter(artwork::v3Bar) << QSize(1632, 104);
        QTest::addRow("card frame") << Painter(artwork::cardFrame) << QSize(385, 589);
        QTest::addRow("versus") << Painter(artwork::versusEmblem) << QSize(260, 262);
        QTest::addRow("logo strip") << Painter(artwork::logoStrip) << QSize(200, 58);
        QTest::addRow("operator logo") << Painter([] { return artwork::operatorLogo(QSize(118, 55)); })
                                       << QSize(118, 55);
    }
    void sizesAndFormat()
    {
        QFETCH(Painter, paint);
        QFETCH(QSize, size);
        const QImage image = paint();
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }

    void regionColours_data()
    {
        QTest::addColumn<Painter>("paint");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QRgb>("colour");
        const Painter run = artwork::runBackground;
        QTest::addRow("name bar A top") << run << QPoint(200, 7) << qRgb(38, 118, 189);
        QTest::addRow("name bar A bottom") << run << QPoint(200, 38) << qRgb(24, 79, 126);
        QTest::addRow("name bar B top") << run << QPoint(1100, 7) << qRgb(38, 118, 189);
        QTest::addRow("value strip B bottom") << run << QPoint(1000, 75) << qRgb(24, 79, 126);
        QTest::addRow("lamp box") << run << QPoint(530, 58) << qRgb(51, 51, 51);
        QTest::addRow("lamp box between socket and logo") << run << QPoint(590, 30) << qRgb(51, 51, 51);
        QTest::addRow("lamp box left of socket A") << run << QPoint(537, 35) << qRgb(51, 51, 51);
        QTest::addRow("lamp box right of socket A") << run << QPoint(580, 35) << qRgb(51, 51, 51);
        QTest::addRow("lamp box under socket B") << run << QPoint(761, 56) << qRgb(51, 51, 51);
        QTest::addRow("lamp box left of logo box") << run << QPoint(600, 35) << qRgb(51, 51, 51);
        QTest::addRow("lamp box right of logo box") << run << QPoint(719, 35) << qRgb(51, 51, 51);
        QTest::addRow("run key above band") << run << QPoint(600, 3) << kKey;
        QTest::addRow("run key under value strip") << run << QPoint(200, 76) << kKey;
        QTest::addRow("run key beside strip A") << run << QPoint(470, 60) << kKey;
        QTest::addRow("run key under lamp box") << run << QPoint(600, 63) << kKey;
        QTest::addRow("run key far right") << run << QPoint(1313, 20) << kKey;
        const Painter wide = artwork::classificationBoard;
        QTest::addRow("header") << wide << QPoint(100, 13) << qRgb(0, 51, 153);
        QTest::addRow("header under logo box") << wide << QPoint(100, 69) << qRgb(0, 51, 153);
        QTest::addRow("board key left") << wide << QPoint(6, 200) << kKey;
        QTest::addRow("board key right") << wide << QPoint(282, 200) << kKey;
        QTest::addRow("board key below") << wide << QPoint(100, 392) << kKey;
        const Painter narrow = artwork::classificationBoardNarrow;
        QTest::addRow("narrow header") << narrow << QPoint(215, 40) << qRgb(0, 71, 139);
        QTest::addRow("narrow key beside header") << narrow << QPoint(240, 40) << kKey;
        QTest::addRow("category bar") << wide << QPoint(100, 92) << qRgb(0, 51, 153);
        QTest::addRow("narrow category bar") << narrow << QPoint(100, 92) << qRgb(0, 71, 139);
        QTest::addRow("narrow key beside category bar") << narrow << QPoint(230, 92) << kKey;
        const Painter v3 = artwork::v3Bar;
        QTest::addRow("v3 background") << v3 << QPoint(1625, 50) << qRgb(26, 27, 29);
        QTest::addRow("v3 between rows") << v3 << QPoint(400, 60) << qRgb(26, 27, 29);
        QTest::addRow("v3 above captions") << v3 << QPoint(400, 2) << qRgb(26, 27, 29);
        QTest::addRow("lamp corner") << Painter(artwork::lampStart) << QPoint(0, 178) << kWhite;
        QTest::addRow("red corner") << Painter(artwork::lampRedLight) << QPoint(0, 363) << kWhite;
        QTest::addRow("card corner") << Painter(artwork::cardFrame) << QPoint(384, 588) << kKey;
        QTest::addRow("versus corner") << Painter(artwork::versusEmblem) << QPoint(2, 2) << kKey;
        QTest::addRow("logo strip corner") << Painter(artwork::logoStrip) << QPoint(0, 57) << kKey;
    }
    void regionColours()
    {
        QFETCH(Painter, paint);
        QFETCH(QPoint, pixel);
        QFETCH(QRgb, colour);
        QCOMPARE(rgb(at(paint(), pixel.x(), pixel.y())), rgb(colour));
    }

    // A keyed picture must not blend its edges with the key colour: a pinkish pixel would show on air.
    void noFringeAgainstTheKey_data()
    {
        QTest::addColumn<Painter>("paint");
        QTest::addRow("run background") << Painter(artwork::runBackground);
        QTest::addRow("board") << Painter(artwork::classificationBoard);
        QTest::addRow("card frame") << Painter(artwork::cardFrame);
        QTest::addRow("versus") << Painter(artwork::versusEmblem);
        QTest::addRow("logo strip") << Painter(artwork::logoStrip);
    }
    void noFringeAgainstTheKey()
    {
        QFETCH(Painter, paint);
        const QImage image = paint();
        int art = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = at(image, x, y);
                if (c == kKey)
                    continue;
                ++art;
                QVERIFY2(!nearlyKey(c), qPrintable(QStringLiteral("%1 at %2,%3").arg(rgb(c)).arg(x).arg(y)));
            }
        QVERIFY(art > 0);
    }

    void socketsAndLogoBoxStandOutOfTheLampBox()
    {
        const QImage run = artwork::runBackground();
        for (const QPoint &inside : {QPoint(559, 35), QPoint(761, 35), QPoint(659, 20)}) {
            const QRgb c = at(run, inside.x(), inside.y());
            QVERIFY2(c != qRgb(51, 51, 51), qPrintable(rgb(c)));
        }
        const QRgb logo = at(run, 604, 30); // margin of the logo box, left of the mark
        QVERIFY(qBlue(logo) > qRed(logo) + 60);
    }

    void captionBoxesMirrorEachOther()
    {
        const QImage left = artwork::captionBoxLeft();
        const QImage right = artwork::captionBoxRight();
        QCOMPARE(right, left.mirrored(true, false));
        // Blue caption cell, then the dark value cell.
        QVERIFY(qBlue(at(left, 30, 10)) > qRed(at(left, 30, 10)) + 60);
        QVERIFY(qGray(at(left, 100, 10)) < 60);
        QVERIFY(qBlue(at(right, 104, 10)) > qRed(at(right, 104, 10)) + 60);
    }

    void preStageAndStageMakeOneDisc()
    {
        const QImage pre = artwork::lampPreStage();
        const QImage stage = artwork::lampStage();
        const int middle = 92, overlap = 3; // a sliver past the middle in each, so no seam shows
        for (int y = 4; y <= 180; ++y) {
            const bool inPre = at(pre, middle, y) != kWhite;
            const bool inStage = at(stage, middle, y) != kWhite;
            QVERIFY2(inPre || inStage, qPrintable(QStringLiteral("gap at row %1").arg(y)));
            QVERIFY2(!(inPre && y > middle + overlap) && !(inStage && y < middle - overlap),
                     qPrintable(QString::number(y)));
        }
        QCOMPARE(at(pre, 0, 184), kWhite);
        QCOMPARE(at(stage, 0, 184), kWhite);
        const QRgb blue = at(pre, middle, 60);
        QVERIFY(qBlue(blue) > qRed(blue) + 80);
    }

    void lampBodiesHaveTheirColours()
    {
        const QRgb green = at(artwork::lampStart(), 89, 110);
        QVERIFY(qGreen(green) > qRed(green) + 80 && qGreen(green) > qBlue(green) + 80);
        const QRgb amber = at(artwork::lampDisqualified(), 89, 110);
        QVERIFY(qRed(amber) > 200 && qGreen(amber) > 90 && qBlue(amber) < 60);
        const QRgb red = at(artwork::lampRedLight(), 182, 230);
        QVERIFY(qRed(red) > qGreen(red) + 120 && qRed(red) > qBlue(red) + 120);
    }

    void v3BarHasNoKeyAndCaptionsInTheirRows()
    {
        const QImage bar = artwork::v3Bar();
        int captionInk = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x) {
                const QRgb c = at(bar, x, y);
                QVERIFY(c != kKey);
                if (x >= 165 && (y < 5 || (y > 21 && y < 25)))
                    QCOMPARE(rgb(c), rgb(qRgb(26, 27, 29)));
                if (x >= 165 && y >= 5 && y <= 21 && qGray(c) > 200)
                    ++captionInk;
            }
        QVERIFY(captionInk > 300);
    }

    // Menu icons: the size asked for, see-through corners round an opaque tile, and a sign of each
    // program's own.
    void programIcons_data()
    {
        QTest::addColumn<int>("size");
        QTest::addRow("48") << 48;
        QTest::addRow("256") << 256;
    }
    void programIcons()
    {
        QFETCH(int, size);
        const QList<artwork::NamedPicture> icons = artwork::programIcons(size);
        QStringList names;
        for (const artwork::NamedPicture &icon : icons) {
            names << icon.name;
            QCOMPARE(icon.image.size(), QSize(size, size));
            QVERIFY(icon.image.hasAlphaChannel());
            for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
                QCOMPARE(qAlpha(icon.image.pixel(corner)), 0);
            for (const QPoint inside : {QPoint(size / 2, size / 2), QPoint(size / 2, size / 8), QPoint(size / 8, size / 2)})
                QCOMPARE(qAlpha(icon.image.pixel(inside)), 255);
        }
        QCOMPARE(names, QStringList({"tempos-tv", "tempos-tv-v3", "class-tv", "tela-lista"}));
        const QRect sign(size / 8, size / 2, size * 3 / 4, size * 3 / 8);
        for (int a = 0; a < icons.size(); ++a)
            for (int b = a + 1; b < icons.size(); ++b)
                QVERIFY2(icons[a].image.copy(sign) != icons[b].image.copy(sign),
                         qPrintable(icons[a].name + " looks like " + icons[b].name));
    }
};

ZEV_TEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
