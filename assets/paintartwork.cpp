// paint-artwork OUTDIR: writes every on-air picture as PNG into OUTDIR, in the key-colour finish and, named
// with "-alpha", in the alpha finish; contact-sheet.png and contact-sheet-alpha.png showing them all at a
// glance (the alpha ones over the sheet's grey); and preview-*.png: the pictures put together as the windows
// show them, with sample texts at the label places and the lamps shrink-fitted with their white dropped, to
// check that every label lands on its cell.

#include "assets/artwork.h"
#include "assets/typeface.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

namespace {

// Contact sheet grid: four cells per row, each 420 x 300 with its bottom 24 rows kept for the
// caption, and 16 pixels between cells and round the edge.
constexpr int kColumns = 4;
constexpr QSize kCell(420, 300);
constexpr int kCaptionHeight = 24;
constexpr int kMargin = 16;
const QColor kBackdrop(72, 74, 80);

// Lays the pictures out row by row in list order. Example: the sixteen pictures from allPictures
// give (16 + 3) / 4 = 4 rows, so the sheet is 16 + 4 × 436 = 1760 wide and 16 + 4 × 316 = 1280
// high.
QImage contactSheet(const QList<zev::artwork::NamedPicture> &pictures)
{
    // Rounds up so that a part-filled last row still gets room.
    const int rows = int((pictures.size() + kColumns - 1) / kColumns);
    QImage sheet(kMargin + kColumns * (kCell.width() + kMargin), kMargin + rows * (kCell.height() + kMargin),
                 QImage::Format_RGB32);
    // The sheet is opaque, so the see-through parts of the alpha pictures show this grey.
    sheet.fill(kBackdrop);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(zev::artwork::ensureTypeface());
    font.setPixelSize(14);
    p.setFont(font);
    for (int i = 0; i < pictures.size(); ++i) {
        const QRect cell(kMargin + (i % kColumns) * (kCell.width() + kMargin),
                         kMargin + (i / kColumns) * (kCell.height() + kMargin), kCell.width(), kCell.height());
        const QImage &image = pictures.at(i).image;
        const QRect frame = cell.adjusted(0, 0, 0, -kCaptionHeight);
        // A picture that fits the 420 x 276 frame is drawn at its own size. Only a larger one is
        // shrunk, keeping its shape, so small pictures are never blown up.
        QSize fitted = image.size();
        if (fitted.width() > frame.width() || fitted.height() > frame.height())
            fitted.scale(frame.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(frame.center());
        p.drawImage(target, image);
        p.setPen(Qt::white);
        // The caption gives the picture's own size, not the size it is drawn at.
        p.drawText(cell.adjusted(0, cell.height() - kCaptionHeight, 0, 0), Qt::AlignCenter,
                   QStringLiteral("%1  %2 x %3")
                       .arg(pictures.at(i).name)
                       .arg(image.width())
                       .arg(image.height()));
    }
    return sheet;
}

// --- Previews -------------------------------------------------------------------------------------------

struct SampleLabel {
    // The label's rectangle in window pixels, top-left corner first.
    int left, top, width, height;
    int pixelSize;
    bool bold;
    Qt::Alignment align;
    // UTF-8 text that must stay alive until drawLabels has drawn it.
    const char *text;
};

constexpr QRgb kNearWhite = qRgb(248, 248, 248);

// Each label sets its own font, so one call can mix sizes and weights. AlignTop is always added to
// the given alignment, so text hangs from the top of its rectangle, and all labels in a call share
// one colour.
void drawLabels(QPainter &p, std::initializer_list<SampleLabel> labels, QRgb colour = qRgb(255, 255, 255))
{
    for (const SampleLabel &l : labels) {
        QFont font(QStringLiteral("Futura Md BT"));
        font.setPixelSize(l.pixelSize);
        font.setBold(l.bold);
        p.setFont(font);
        p.setPen(QColor(colour));
        p.drawText(QRect(l.left, l.top, l.width, l.height), int(l.align | Qt::AlignTop),
                   QString::fromUtf8(l.text));
    }
}

// As the lamp boxes show a lamp: the colour of the bottom-left pixel left out, then shrink-fitted and centred.
// Dropping the colour before scaling matters: scaled first, the lens edges blend with the white and leave a
// pale ring that no longer matches it.
void drawLamp(QPainter &p, const QImage &lamp, const QRect &box)
{
    QImage cut = lamp.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel is taken as the lamp's background colour. The mask built from that
    // colour becomes the new alpha channel, so pixels of exactly that colour drop out, while
    // pixels that only come close to it stay.
    const QImage mask = lamp.createMaskFromColor(lamp.pixel(0, lamp.height() - 1), Qt::MaskOutColor);
    cut.setAlphaChannel(mask.convertToFormat(QImage::Format_Grayscale8));
    // The lamp is scaled up or down to fit the box, keeping its shape, and then centred.
    const QImage fitted = cut.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QRect target(QPoint(0, 0), fitted.size());
    target.moveCenter(box.center());
    p.drawImage(target, fitted);
}

// Marks where a photo goes with a grey box captioned "photo".
void drawPhotoPlaceholder(QPainter &p, const QRect &box)
{
    p.fillRect(box, QColor(120, 124, 132));
    p.setPen(QColor(200, 204, 210));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("photo"));
}

QImage previewRunOverlay()
{
    using namespace zev::artwork;
    QImage window(1320, 433, QImage::Format_RGB32);
    QPainter p(&window);
    p.drawImage(0, 0, runBackground());
    const QImage boxA = captionBoxLeft(), boxB = captionBoxRight();
    // Six caption boxes down each side, 21 pixels apart, with tops at 76, 97, 118, 139, 160 and
    // 181, the same rows as the labels below.
    for (int row = 0; row < 6; ++row) {
        p.drawImage(7, 76 + 21 * row, boxA);
        p.drawImage(1178, 76 + 21 * row, boxB);
    }
    drawLamp(p, lampPreStage(), QRect(538, 14, 42, 40));
    // Drawn into the same box as the pre-stage lamp, so the stage lamp covers it.
    drawLamp(p, lampStage(), QRect(538, 14, 42, 40));
    drawLamp(p, lampStart(), QRect(740, 14, 42, 40));
    drawPhotoPlaceholder(p, QRect(424, 7, 89, 96));
    drawPhotoPlaceholder(p, QRect(806, 7, 89, 94));
    const auto right = Qt::AlignRight, left = Qt::AlignLeft;
    drawLabels(p, {
        {11, 11, 380, 25, 21, true, left, "JOÃO CARLOS DA SILVA"},
        {926, 9, 378, 25, 21, true, right, "MARCOS OLIVEIRA"},
        {10, 56, 160, 16, 13, false, left, "OPALA SS 4.1 - 127"},
        {222, 56, 150, 16, 13, false, left, "PRO STREET"},
        {902, 55, 160, 16, 13, false, left, "GOL TURBO - 88 - B2"},
        {1113, 55, 150, 16, 13, false, left, "PRO STREET"},
        {613, 48, 94, 14, 11, false, Qt::AlignHCenter, "21:37:05"},
        {11, 76, 60, 18, 15, false, left, "R.T."}, {11, 97, 60, 18, 15, false, left, "60 PES"},
        {11, 118, 60, 18, 15, false, left, "100M"}, {11, 139, 60, 18, 15, false, left, "201M"},
        {11, 160, 60, 18, 15, false, left, "KM/H"}, {11, 181, 60, 18, 15, false, left, "TOTAL"},
        {1248, 77, 60, 18, 15, false, right, "RT"}, {1248, 98, 60, 18, 15, false, right, "60 PES"},
        {1248, 119, 60, 18, 15, false, right, "100M"}, {1248, 140, 60, 18, 15, false, right, "201M"},
        {1248, 161, 60, 18, 15, false, right, "KM/H"}, {1248, 182, 60, 18, 15, false, right, "TOTAL"},
        {57, 77, 80, 20, 17, true, right, "0.127"}, {57, 99, 80, 20, 17, true, right, "1.412"},
        {57, 121, 80, 20, 17, true, right, "4.806"}, {57, 139, 80, 20, 17, true, right, "7.552"},
        {57, 162, 80, 20, 17, true, right, "251.3"}, {57, 182, 80, 20, 17, true, right, "7.679"},
        {1168, 76, 80, 20, 17, true, right, "0.093"}, {1168, 97, 80, 20, 17, true, right, "1.398"},
        {1168, 118, 80, 20, 17, true, right, "4.771"}, {1168, 140, 80, 20, 17, true, right, "7.501"},
        {1168, 160, 80, 20, 17, true, right, "254.8"}, {1169, 181, 80, 20, 17, true, right, "7.594"},
    });
    return window;
}

QImage previewV3()
{
    using namespace zev::artwork;
    QImage window(1629, 104, QImage::Format_RGB32);
    QPainter p(&window);
    p.drawImage(0, 0, v3Bar());
    drawLamp(p, lampStart(), QRect(190, 26, 32, 32));
    drawLamp(p, lampRedLight(), QRect(190, 62, 32, 32));
    const auto centre = Qt::AlignHCenter;
    // Most labels are drawn in near-white, and the two labels drawn next use the default white.
    drawLabels(p, {
        {35, 74, 97, 15, 12, false, centre, "21:37:05"},
        {227, 31, 290, 22, 17, true, centre, "JOÃO CARLOS DA SILVA"},
        {227, 66, 290, 26, 17, true, centre, "MARCOS OLIVEIRA"},
        {523, 34, 161, 16, 13, false, centre, "PRO STREET"}, {523, 71, 161, 16, 13, false, centre, "PRO STREET"},
        {851, 32, 60, 20, 17, true, centre, "1.412"}, {851, 69, 60, 20, 17, true, centre, "1.398"},
        {975, 32, 60, 20, 17, true, centre, "4.806"}, {975, 69, 60, 20, 17, true, centre, "4.771"},
        {1102, 32, 60, 20, 17, true, centre, "7.552"}, {1102, 69, 60, 20, 17, true, centre, "7.501"},
        {1228, 32, 60, 20, 17, true, centre, "251.3"}, {1228, 69, 60, 20, 17, true, centre, "254.8"},
        {1355, 32, 60, 20, 17, true, centre, "7.679"}, {1354, 69, 60, 20, 17, true, centre, "7.594"},
        {1448, 32, 125, 20, 17, true, centre, "VENCEU"}, {1451, 69, 118, 20, 17, true, centre, "Desclass"},
        {1574, 32, 45, 20, 17, true, centre, "1"}, {1574, 68, 45, 20, 17, true, centre, "2"},
    }, kNearWhite);
    drawLabels(p, {{725, 32, 60, 20, 17, true, centre, "0.127"}, {725, 69, 60, 20, 17, true, centre, "0.093"}});
    return window;
}

QImage previewBoards()
{
    using namespace zev::artwork;
    // The wide board as tempos-tv shows it, and beside it the narrow screen (230 x 401, picture 218 wide).
    QImage sheet(300 + 230, 430, QImage::Format_RGB32);
    // Magenta shows any part of the sheet that no picture covers.
    sheet.fill(QColor(255, 0, 255));
    QPainter p(&sheet);
    // Only the top-left 300 x 423 of the wide board is drawn, two rows down from the top.
    p.drawImage(QPoint(0, 2), classificationBoard(), QRect(0, 0, 300, 423));
    // From here on, label coordinates are in the board's own pixels.
    p.translate(0, 2);
    const char *names[] = {"JOÃO DA SILVA", "MARCOS OLIVEIRA", "ANA PAULA ROCHA", "PEDRO ALVES", "RENATO DIAS",
                           "CARLA MENDES", "LUIZ FERREIRA", "BRUNO COSTA", "PAULO NUNES", "DIEGO RAMOS"};
    // The time labels have their own tops, apart from the 29-pixel step of the other columns.
    const int timeTops[] = {103, 132, 162, 191, 221, 250, 280, 309, 339, 369};
    drawLabels(p, {{13, 81, 176, 25, 17, true, Qt::AlignLeft, "PRO STREET"}});
    for (int i = 0; i < 10; ++i) {
        // Row i shows number 100 + 7i and time 7.5 + 0.137i to three places, so row 3 shows "121"
        // and "7.911". Both byte arrays live until the end of the loop body, so constData stays
        // valid through drawLabels.
        const QByteArray number = QByteArray::number(100 + 7 * i);
        const QByteArray time = QByteArray::number(7.5 + 0.137 * i, 'f', 3);
        drawLabels(p, {{42, 108 + 29 * i, 30, 19, 15, false, Qt::AlignRight, number.constData()},
                       {78, 108 + 29 * i, 133, 19, 16, false, Qt::AlignLeft, names[i]},
                       {223, timeTops[i], 55, 19, 16, false, Qt::AlignRight, time.constData()}});
    }
    // The transform is reset, so the narrow board starts at sheet column 300 and row 0.
    p.resetTransform();
    p.translate(300, 0);
    // The clip is set after that move, so it covers sheet columns 300 to 529 and rows 0 to 400,
    // and anything lower on the narrow board is cut off.
    p.setClipRect(QRect(0, 0, 230, 401));
    p.drawImage(QPoint(0, 2), classificationBoardNarrow(), QRect(0, 0, 218, 423));
    p.translate(0, 2);
    drawLabels(p, {{13, 81, 176, 25, 17, true, Qt::AlignLeft, "PRO STREET"}});
    for (int i = 0; i < 10; ++i) {
        const QByteArray number = QByteArray::number(100 + 7 * i);
        drawLabels(p, {{37, 110 + 29 * i, 32, 19, 13, false, Qt::AlignRight, number.constData()},
                       {71, 108 + 29 * i, 141, 19, 16, false, Qt::AlignLeft, names[i]}});
    }
    return sheet;
}

QImage previewFaceOff()
{
    using namespace zev::artwork;
    // Lane A's card panel and the versus panel, as tela-lista shows them.
    QImage sheet(386 + 20 + 260, 620, QImage::Format_RGB32);
    sheet.fill(QColor(255, 0, 255));
    QPainter p(&sheet);
    p.drawImage(0, 0, cardFrame());
    drawPhotoPlaceholder(p, QRect(20, 78, 306, 203));
    drawPhotoPlaceholder(p, QRect(50, 176, 313, 279));
    drawLabels(p, {{54, 461, 291, 54, 23, true, Qt::AlignHCenter, "JOÃO CARLOS DA SILVA"},
                   {61, 526, 266, 41, 16, false, Qt::AlignHCenter, "OPALA SS 4.1 - EQUIPE TURBO"},
                   {5, 6, 200, 25, 21, false, Qt::AlignLeft, "POSIÇÃO"}});
    p.drawImage(406, 0, versusEmblem());
    p.drawImage(406 + 26, 254, logoStrip());
    return sheet;
}

// Writes each picture to <name><suffix>.png in out and prints its path. It stops at the first
// write that fails and returns false, which leaves the rest of the list unwritten.
bool save(const QDir &out, const QList<zev::artwork::NamedPicture> &pictures, const QString &suffix)
{
    for (const auto &picture : pictures) {
        const QString file = out.filePath(picture.name + suffix + QStringLiteral(".png"));
        if (!picture.image.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object comes first, before any font or text painting. A wrong argument count
    // exits with 2, and a failed directory or write exits with 1.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    std::printf("typeface: %s\n", qPrintable(zev::artwork::ensureTypeface()));

    using zev::artwork::Finish;
    // Every picture, in both finishes, is painted before any file is written.
    const QList<zev::artwork::NamedPicture> pictures = zev::artwork::allPictures(Finish::KeyColour);
    const QList<zev::artwork::NamedPicture> alphaPictures = zev::artwork::allPictures(Finish::Alpha);
    const QList<zev::artwork::NamedPicture> reviews = {
        {QStringLiteral("contact-sheet"), contactSheet(pictures)},
        {QStringLiteral("contact-sheet-alpha"), contactSheet(alphaPictures)},
        {QStringLiteral("preview-run-overlay"), previewRunOverlay()},
        {QStringLiteral("preview-v3"), previewV3()},
        {QStringLiteral("preview-boards"), previewBoards()},
        {QStringLiteral("preview-face-off"), previewFaceOff()},
    };
    // The && chain stops at the first failed list, so a failed key-colour write means no alpha or
    // review files are written.
    const bool written = save(out, pictures, QString()) && save(out, alphaPictures, QStringLiteral("-alpha"))
                         && save(out, reviews, QString());
    return written ? 0 : 1;
}
