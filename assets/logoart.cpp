// The operator's logo in its two forms, and the list of every picture.

#include "assets/artwork.h"
#include "assets/painting.h"

#include <QPainter>

namespace zev::artwork {

using namespace paint;

namespace {

constexpr QSize kLogoStripSize(200, 58);
constexpr QSize kShowcaseLogoSize(320, 160);
// Breathing room round the mark inside a logo box, as shares of its width and height.
constexpr qreal kMarkPaddingX = 0.08, kMarkPaddingY = 0.14;

} // namespace

QImage operatorLogo(QSize size)
{
    QImage art = artLayer(size);
    QPainter p(&art);
    const QRect box(QPoint(0, 0), size);
    const int padX = qRound(size.width() * kMarkPaddingX), padY = qRound(size.height() * kMarkPaddingY);
    logoBox(p, box, box.adjusted(padX, padY, -padX, -padY), QRect(), 0);
    p.end();
    return flatten(art, kKey, kEdgeMatte);
}

QImage logoStrip()
{
    QImage art = artLayer(kLogoStripSize);
    QPainter p(&art);
    operatorMark(p, QRectF(QPointF(0, 0), kLogoStripSize).adjusted(3, 3, -3, -3), kWhite, kWhite);
    p.end();
    return flatten(art, kKey, kEdgeMatte);
}

QList<NamedPicture> allPictures()
{
    return {
        {QStringLiteral("run-background"), runBackground()},
        {QStringLiteral("caption-box-left"), captionBoxLeft()},
        {QStringLiteral("caption-box-right"), captionBoxRight()},
        {QStringLiteral("lamp-pre-stage"), lampPreStage()},
        {QStringLiteral("lamp-stage"), lampStage()},
        {QStringLiteral("lamp-start"), lampStart()},
        {QStringLiteral("lamp-disqualified"), lampDisqualified()},
        {QStringLiteral("lamp-winner"), lampWinner()},
        {QStringLiteral("lamp-red-light"), lampRedLight()},
        {QStringLiteral("classification-board"), classificationBoard()},
        {QStringLiteral("classification-board-narrow"), classificationBoardNarrow()},
        {QStringLiteral("v3-bar"), v3Bar()},
        {QStringLiteral("card-frame"), cardFrame()},
        {QStringLiteral("versus-emblem"), versusEmblem()},
        {QStringLiteral("logo-strip"), logoStrip()},
        {QStringLiteral("operator-logo"), operatorLogo(kShowcaseLogoSize)},
    };
}

} // namespace zev::artwork
