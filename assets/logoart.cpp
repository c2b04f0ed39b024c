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

QImage operatorLogo(QSize size, Finish finish)
{
    QImage art = artLayer(size);
    QPainter p(&art);
    const QRect box(QPoint(0, 0), size);
    const int padX = qRound(size.width() * kMarkPaddingX), padY = qRound(size.height() * kMarkPaddingY);
    logoBox(p, box, box.adjusted(padX, padY, -padX, -padY), QRect(), 0);
    p.end();
    // The box fills the picture: a shadow would not show.
    return finished(art, kKey, kEdgeMatte, finish, kNoShadow);
}

QImage logoStrip(Finish finish)
{
    QImage art = artLayer(kLogoStripSize);
    QPainter p(&art);
    operatorMark(p, QRectF(QPointF(0, 0), kLogoStripSize).adjusted(3, 3, -3, -3), kWhite, kWhite);
    p.end();
    return finished(art, kKey, kEdgeMatte, finish, kDropShadow);
}

QList<NamedPicture> allPictures(Finish finish)
{
    return {
        {QStringLiteral("run-background"), runBackground(finish)},
        {QStringLiteral("caption-box-left"), captionBoxLeft(finish)},
        {QStringLiteral("caption-box-right"), captionBoxRight(finish)},
        {QStringLiteral("lamp-pre-stage"), lampPreStage(finish)},
        {QStringLiteral("lamp-stage"), lampStage(finish)},
        {QStringLiteral("lamp-start"), lampStart(finish)},
        {QStringLiteral("lamp-disqualified"), lampDisqualified(finish)},
        {QStringLiteral("lamp-winner"), lampWinner(finish)},
        {QStringLiteral("lamp-red-light"), lampRedLight(finish)},
        {QStringLiteral("classification-board"), classificationBoard(finish)},
        {QStringLiteral("classification-board-narrow"), classificationBoardNarrow(finish)},
        {QStringLiteral("v3-bar"), v3Bar(finish)},
        {QStringLiteral("card-frame"), cardFrame(finish)},
        {QStringLiteral("versus-emblem"), versusEmblem(finish)},
        {QStringLiteral("logo-strip"), logoStrip(finish)},
        {QStringLiteral("operator-logo"), operatorLogo(kShowcaseLogoSize, finish)},
    };
}

} // namespace zev::artwork
