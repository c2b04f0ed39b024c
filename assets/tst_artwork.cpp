/*
 * Checks the artwork pictures from outside. Each test calls a picture function through a Painter;
 * the data-driven tests get their rows from a matching _data slot. The first group looks at the
 * key-colour finish: its size and RGB32 format, exact colours at chosen pixels of the layouts, and
 * no pinkish fringe against the key. The next group builds an ArtMask from that finish and uses it
 * to judge the alpha finish of the same picture, both inside the art and around it. The rest
 * covers the on-air typeface, how the shell's transparent picture control treats each finish, and
 * the program icons.
 */
#include "assets/artwork.h"
#include "tests/testmain.h"
#include "assets/typeface.h"
#include "core/shell/widgets.h"

#include <QFontInfo>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace zev;

namespace {

// Exact pixel comparisons below depend on these matching the key colour and paper white used when
// the pictures are flattened; qRgb sets alpha to 255, as RGB32 pixels read back.
constexpr QRgb kKey = qRgb(255, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);

using Painter = std::function<QImage(artwork::Finish)>;

// QImage::pixel returns the full ARGB value, so an RGB32 pixel compares equal to a qRgb colour and
// a premultiplied ARGB pixel keeps its alpha byte.
QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y);
}

// Leaves out alpha; QCOMPARE on these strings prints readable channels when a test fails.
QString rgb(QRgb c)
{
    return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Within 48 of magenta on every channel, so (220, 30, 240) counts as nearly key while (200, 30,
// 240) does not.
bool nearlyKey(QRgb c)
{
    return qAbs(qRed(c) - 255) <= 48 && qGreen(c) <= 48 && qAbs(qBlue(c) - 255) <= 48;
}

// The operator's logo at the size of the run overlay's logo box.
QImage smallOperatorLogo(artwork::Finish finish)
{
    // 118 by 55 matches the run overlay's logo box, which spans columns 601 to 718 and rows 7 to
    // 61.
    return artwork::operatorLogo(QSize(118, 55), finish);
}

// --- Both finishes of one picture -----------------------------------------------------------------------

void addFinishCases()
{
    // For the key-colour finish, "background" is what lies outside the art: the key for keyed
    // pictures and white for the lamps. "shadow" says whether the alpha finish must show shaded
    // pixels away from the art.
    QTest::addColumn<Painter>("paint");
    QTest::addColumn<QRgb>("background"); // of the key-colour picture
    QTest::addColumn<bool>("shadow");
    // addRow copies the name through "%s", so names with any characters stay literal.
    const auto row = [](const char *name, Painter paint, QRgb background, bool shadow) {
        QTest::addRow("%s", name) << paint << background << shadow;
    };
    row("run background", artwork::runBackground, kKey, true);
    row("caption box A", artwork::captionBoxLeft, kKey, false);
    row("caption box B", artwork::captionBoxRight, kKey, false);
    row("pre-stage", artwork::lampPreStage, kWhite, false);
    row("stage", artwork::lampStage, kWhite, false);
    row("start", artwork::lampStart, kWhite, false);
    row("disqualified", artwork::lampDisqualified, kWhite, false);
    row("winner", artwork::lampWinner, kWhite, false);
    row("red light", artwork::lampRedLight, kWhite, false);
    row("board", artwork::classificationBoard, kKey, true);
    row("narrow board", artwork::classificationBoardNarrow, kKey, true);
    row("v3 bar", artwork::v3Bar, kKey, false);
    row("card frame", artwork::cardFrame, kKey, true);
    row("versus", artwork::versusEmblem, kKey, true);
    row("logo strip", artwork::logoStrip, kKey, true);
    row("operator logo", smallOperatorLogo, kKey, false);
}

// Which pixels of the key-colour picture are art rather than background.
class ArtMask {
public:
    // One flag per pixel, row-major. Only an exact match with the background counts as background,
    // so this depends on art never being flattened to the background colour itself.
    ArtMask(const QImage &keyColour, QRgb background) : m_width(keyColour.width()), m_height(keyColour.height())
    {
        m_art.reserve(std::size_t(m_width) * m_height);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_art.push_back(at(keyColour, x, y) != background);
    }
    // Both art() and deepInside() go through this bounds check, so neither indexes m_art outside
    // the picture.
    bool inPicture(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Past the picture counts as background: art cut by the picture's edge has an outline there too.
    bool art(int x, int y) const { return inPicture(x, y) && m_art[std::size_t(y) * m_width + x]; }
    // Every pixel within `radius` of this one is of its kind.
    bool deepInside(int x, int y, int radius) const
    {
        // Looks at a (2·radius+1)-square window, which is 5 by 5 for radius 2. Since art() is
        // false past the edge, art within radius of the picture's border is never deep inside,
        // while background there still can be.
        for (int ny = y - radius; ny <= y + radius; ++ny)
            for (int nx = x - radius; nx <= x + radius; ++nx)
                if (art(nx, ny) != art(x, y))
                    return false;
        return true;
    }
    // A pixel in the picture next to this one is of the other kind.
    bool onOutline(int x, int y) const
    {
        // Unlike deepInside, this skips neighbours past the picture, so art that fills the whole
        // picture has no outline at all. alphaFinishAroundTheArt relies on this to spot
        // edge-to-edge pictures.
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                if (inPicture(nx, ny) && art(nx, ny) != art(x, y))
                    return true;
        return false;
    }

private:
    int m_width, m_height;
    // One flag per pixel; for 1320 by 600 that is 792000 flags.
    std::vector<bool> m_art;
};

// Unpremultiplies the alpha pixel, so the message shows the colour the art would have at full
// cover, next to its alpha and the key-colour pixel.
QString where(int x, int y, QRgb alpha, QRgb keyColour)
{
    return QStringLiteral("at %1,%2: alpha finish %3 a%4, key-colour finish %5")
        .arg(x)
        .arg(y)
        .arg(rgb(qUnpremultiply(alpha)))
        .arg(qAlpha(alpha))
        .arg(rgb(keyColour));
}

// What may lie away from the art: faint, and dark on the whole (a shadow).
constexpr int kMostShadowAlpha = 102;
// Bounds the average channel of the shadow. alphaFinishAroundTheArt compares premultiplied sums
// against kDarkest · cover / 255, so faint pixels weigh less.
constexpr int kDarkest = 32;
// Far enough from the art's outline to be past its own anti-aliased edge.
constexpr int kPastTheEdge = 2;

} // namespace

// Each private slot is a test; a slot named with _data fills the table for its namesake.
class TestArtwork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Calling twice must give the same family, and a font that asks for the on-air family by name
    // must resolve to it.
    void typefaceResolvesTheOnAirFamily()
    {
        const QString family = artwork::ensureTypeface();
        QVERIFY(!family.isEmpty());
        QCOMPARE(artwork::ensureTypeface(), family);
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Futura Md BT"))).family(), family);
    }

    // The expected sizes come from the layouts, for example the run background's 1320 by 600 and
    // lamp sides of 185, 179 and 364.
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
        QTest::addRow("operator logo") << Painter(smallOperatorLogo) << QSize(118, 55);
    }
    // Only the key-colour finish is checked here; the alpha finish's format is checked in
    // alphaFinishKeepsTheArt.
    void sizesAndFormat()
    {
        QFETCH(Painter, paint);
        QFETCH(QSize, size);
        const QImage image = paint(artwork::Finish::KeyColour);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }

    // The points sit on layout edges. Rows 7 and 38 are the first and last rows of the name bar,
    // where the ramp gives exactly the end colours. The point (200, 76) lies one row under the
    // value strip, which ends at row 75. The point (470, 60) lies past strip A's column 424 and
    // left of the lamp box at 516. Each lamp-box point is one pixel outside a socket or the logo
    // box.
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
    // Compares the strings rather than raw QRgb, so a failure names the channels.
    void regionColours()
    {
        QFETCH(Painter, paint);
        QFETCH(QPoint, pixel);
        QFETCH(QRgb, colour);
        QCOMPARE(rgb(at(paint(artwork::Finish::KeyColour), pixel.x(), pixel.y())), rgb(colour));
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
    // A keyed picture with no art at all would pass the loop vacuously, hence the count.
    void noFringeAgainstTheKey()
    {
        QFETCH(Painter, paint);
        const QImage image = paint(artwork::Finish::KeyColour);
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

    // The points (559, 35) and (761, 35) are near the centres of socket A (columns 538 to 579) and
    // socket B (740 to 781), and (659, 20) is inside the logo box. (604, 30) lies in the logo box
    // but left of the mark area, which starts at column 607.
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

    // The mirror maps column x to 134 − x, so the blue cell sampled at 30 in box A appears at 104
    // in box B.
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

    // middle is 185 / 2 = 92, the column and row through the lens centre. The pre-stage half keeps
    // rows up to 95 and the stage half keeps rows from 89. Every row from 4 to 180 of that column
    // must be covered by at least one half, and neither half may reach beyond its 3-row overlap.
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

    // The sample points lie below each lens centre (89 in the 179-pixel lamps, 182 in the red
    // one), away from the bright core towards the top left, so they read the body colour.
    void lampBodiesHaveTheirColours()
    {
        const QRgb green = at(artwork::lampStart(), 89, 110);
        QVERIFY(qGreen(green) > qRed(green) + 80 && qGreen(green) > qBlue(green) + 80);
        const QRgb amber = at(artwork::lampDisqualified(), 89, 110);
        QVERIFY(qRed(amber) > 200 && qGreen(amber) > 90 && qBlue(amber) < 60);
        const QRgb red = at(artwork::lampRedLight(), 182, 230);
        QVERIFY(qRed(red) > qGreen(red) + 120 && qRed(red) > qBlue(red) + 120);
    }

    // From column 165, rows 0 to 4 and 22 to 24 must be plain background; rows 5 to 21 must hold
    // more than 300 bright caption pixels.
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

    // The alpha finish is the same art: same size, and the colours of the key-colour picture wherever the
    // art is whole (that finish only rounds the half-covered pixels along the outline to art or background).
    void alphaFinishKeepsTheArt_data() { addFinishCases(); }
    // A pixel is checked when it is art at least kPastTheEdge from any background or from the
    // picture's edge, or when the alpha finish is opaque there. So any fully opaque alpha pixel,
    // shadow included, must equal the key-colour picture.
    void alphaFinishKeepsTheArt()
    {
        QFETCH(Painter, paint);
        QFETCH(QRgb, background);
        const QImage keyColour = paint(artwork::Finish::KeyColour);
        const QImage alpha = paint(artwork::Finish::Alpha);
        QCOMPARE(alpha.size(), keyColour.size());
        QCOMPARE(alpha.format(), QImage::Format_ARGB32_Premultiplied);
        const ArtMask mask(keyColour, background);
        int whole = 0;
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x) {
                const QRgb a = at(alpha, x, y), k = at(keyColour, x, y);
                const bool inside = mask.art(x, y) && mask.deepInside(x, y, kPastTheEdge);
                whole += inside;
                if (inside || qAlpha(a) == 255)
                    QVERIFY2(qAlpha(a) == 255 && (a | 0xff000000) == k, qPrintable(where(x, y, a, k)));
            }
        QVERIFY(whole > 0);
    }

    // Away from the art, where the key colour (or the lamps' white) was, the alpha finish is clear but for
    // the faint dark shadow of the pictures that cast one (and a hairline's tip that the key colour finish
    // drops, never covering half a pixel); along the outline it is soft. Pictures that are art from edge to
    // edge stay opaque.
    void alphaFinishAroundTheArt_data() { addFinishCases(); }
    // Outline pixels are counted, along with how many of them are partly covered. Background
    // pixels more than kPastTheEdge from any art must be faint and dark. For example, ten pixels
    // at alpha 102 give cover 1020, so each channel sum may reach 32 · 1020 / 255 = 128.
    void alphaFinishAroundTheArt()
    {
        QFETCH(Painter, paint);
        QFETCH(QRgb, background);
        QFETCH(bool, shadow);
        const QImage keyColour = paint(artwork::Finish::KeyColour);
        const QImage alpha = paint(artwork::Finish::Alpha);
        const ArtMask mask(keyColour, background);
        int clear = 0, shaded = 0, outline = 0, soft = 0;
        qint64 light[3] = {}, cover = 0; // premultiplied sums of what lies away from the art
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x) {
                const QRgb a = at(alpha, x, y);
                if (mask.onOutline(x, y)) {
                    ++outline;
                    soft += qAlpha(a) > 0 && qAlpha(a) < 255;
                }
                if (mask.art(x, y) || !mask.deepInside(x, y, kPastTheEdge))
                    continue;
                QVERIFY2(qAlpha(a) <= kMostShadowAlpha, qPrintable(where(x, y, a, at(keyColour, x, y))));
                ++(qAlpha(a) == 0 ? clear : shaded);
                light[0] += qRed(a), light[1] += qGreen(a), light[2] += qBlue(a);
                cover += qAlpha(a);
            }
        // No pixel has a neighbour of the other kind, so the key-colour picture is one kind
        // throughout, as with art from edge to edge. Its alpha finish must then be opaque
        // everywhere.
        if (outline == 0) {
            for (int y = 0; y < alpha.height(); ++y)
                for (int x = 0; x < alpha.width(); ++x)
                    QCOMPARE(qAlpha(at(alpha, x, y)), 255);
            return;
        }
        QVERIFY(clear > 0);
        // Exact in both directions: a shadow-casting picture needs some shaded background pixel,
        // and any other picture must have none.
        QCOMPARE(shaded > 0, shadow);
        for (qint64 channel : light)
            QVERIFY2(channel <= kDarkest * cover / 255, qPrintable(QStringLiteral("%1 of %2").arg(channel).arg(cover)));
        QVERIFY2(soft > 0, qPrintable(QStringLiteral("%1 outline pixels, none partly covered").arg(outline)));
    }

    // A transparent picture control leaves out the bottom-left colour of an opaque picture (the key-colour
    // finish) but draws the alpha finish with its own transparency, untouched.
    void onlyTheKeyColourFinishIsKeyed_data() { addFinishCases(); }
    // The control drops whatever colour the bottom-left pixel has, so that pixel clears even where
    // it is art. The alpha finish, by contrast, must come back identical.
    void onlyTheKeyColourFinishIsKeyed()
    {
        QFETCH(Painter, paint);
        shell::Picture control;
        control.setTransparent(true);
        const QImage alpha = paint(artwork::Finish::Alpha);
        control.setPicture(alpha);
        QCOMPARE(control.picture(), alpha);
        const QImage keyColour = paint(artwork::Finish::KeyColour);
        control.setPicture(keyColour);
        QCOMPARE(qAlpha(control.picture().pixel(0, keyColour.height() - 1)), 0);
    }

    // Menu icons: the size asked for, see-through corners round an opaque tile, and a sign of each
    // program's own.
    void programIcons_data()
    {
        QTest::addColumn<int>("size");
        QTest::addRow("48") << 48;
        QTest::addRow("256") << 256;
    }
    // At size 48 the corners (0, 0) to (47, 47) must be clear, and (24, 24), (24, 6) and (6, 24)
    // must be opaque. The sign rectangle is 36 by 18 at (6, 24), and every pair of icons must
    // differ inside it.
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
