#include "faceoffwindow.h"
#include "artwork.h"
#include "cardtext.h"
#include "picturefiles.h"

namespace zev {

namespace {

const QString kYes = QStringLiteral("S");
const QString kNo = QStringLiteral("N");

enum class Row { LaneA, LaneB, Event };

// The five pictures of a fill, in the order they are written and loaded.
struct PictureStep
{
    Row row;
    const char *blob;
    const char *fileName;
    const char *picture;
};

constexpr PictureStep kPictureSteps[] = {
    {Row::LaneA, "FOTO_PILOTO", "NOME_ARQ_FOTO", "fotoPilotoA"},
    {Row::LaneB, "FOTO_PILOTO", "NOME_ARQ_FOTO", "fotoPilotoB"},
    {Row::LaneA, "FOTO_CARRO", "NOME_ARQ_FOTO_carro", "imgCarroA"},
    {Row::LaneB, "FOTO_CARRO", "NOME_ARQ_FOTO_carro", "imgCarroB"},
    {Row::Event, "IMG_LOGO_EVENTO", "ARQ_LOGO_EVENTO", "imgLogoEvento"},
};

struct CardLabels
{
    const char *name;
    const char *vehicle;
    const char *corner;
};

constexpr CardLabels kCardA{"lblNomeA", "lblVeiculoA", "Label1"};
constexpr CardLabels kCardB{"lblNomeB", "lblVeiculoB", "Label2"};

void reopen(Dataset &query, int code)
{
    query.close();
    query.setParam(QStringLiteral("CODIGO"), code);
    query.open();
}

// The stored file name's extension says what kind of picture the bytes are,
// so they go through the photo folder under that name; a null blob clears it.
void showPicture(Picture *picture, const QString &folder, const Dataset &row, const PictureStep &step)
{
    const QString blob = QString::fromLatin1(step.blob);
    if (row.isNull(blob)) {
        picture->clear();
        return;
    }
    const QString path = writePictureFile(folder, row.text(QString::fromLatin1(step.fileName)), row.blob(blob));
    picture->setPicture(loadPictureFile(path));
}

void fillCard(const QWidget *window, const Dataset &row, const CardLabels &card)
{
    const auto column = [&row](const char *name) { return row.text(QString::fromLatin1(name)); };
    control<Label>(window, QString::fromLatin1(card.name))->setText(nameLine(column("PILOTO"), column("APELIDO")));
    control<Label>(window, QString::fromLatin1(card.vehicle))->setText(vehicleLine(column("VEICULO"), column("EQUIPE")));
    control<Label>(window, QString::fromLatin1(card.corner))->setText(column("EMAIL"));
}

} // namespace

FaceoffWindow::FaceoffWindow(TDM &dm, const Settings &settings) : MainWindow(faceoffProfile(), dm, settings)
{
    ctl<Picture>("Image2")->setPicture(artwork::cardFrame());
    ctl<Picture>("Image3")->setPicture(artwork::cardFrame());
    ctl<Picture>("Image4")->setPicture(artwork::versusEmblem());
    ctl<Picture>("Image1")->setPicture(artwork::logoStrip());

    setUpTimer(tmrEsconde, this, "tmrEsconde", 6000);
    connect(&tmrEsconde, &QTimer::timeout, this, &FaceoffWindow::tmrEscondeTimer);
    connect(ctl<QPushButton>("btnAtualiza"), &QPushButton::clicked, this, &FaceoffWindow::btnAtualizaClick);
}

void FaceoffWindow::FormCreate()
{
    hidePanels();
    installHandlerAndDiscover();
}

void FaceoffWindow::dispatch(const QString &key, const QString &value)
{
    if (key == QLatin1String("Alinhar")) {
        if (cardsShown == kNo)
            startShowing();
    } else if (key == QLatin1String("cod_pilotoA")) {
        reopenVehicleQuery(qryDadosPilotoA, value);
        codeA = qryDadosPilotoA.param(QStringLiteral("CODIGO"));
    } else if (key == QLatin1String("cod_pilotoB")) {
        reopenVehicleQuery(qryDadosPilotoB, value);
        codeB = qryDadosPilotoB.param(QStringLiteral("CODIGO"));
    }
}

void FaceoffWindow::afterReconnectTick()
{
    cardsShown = kNo;
}

void FaceoffWindow::startShowing()
{
    cardsShown = kYes;
    try {
        limpadados();
    } catch (...) {
        // Otherwise one bad photo would keep the screen dark until the next reconnect.
        cardsShown = kNo;
        throw;
    }
}

void FaceoffWindow::limpadados()
{
    fillCards();
    btnAtualizaClick();
}

void FaceoffWindow::fillCards()
{
    reopen(qryDadosPilotoA, codeA);
    reopen(qryDadosPilotoB, codeB);
    ctl<Picture>("fotoPilotoA")->clear();
    ctl<Picture>("fotoPilotoB")->clear();

    const QString folder = photoFolder();
    for (const PictureStep &step : kPictureSteps) {
        const Dataset &row = step.row == Row::LaneA ? qryDadosPilotoA : step.row == Row::LaneB ? qryDadosPilotoB : dm.qryEvento;
        showPicture(ctl<Picture>(step.picture), folder, row, step);
    }
    fillCard(this, qryDadosPilotoA, kCardA);
    fillCard(this, qryDadosPilotoB, kCardB);
}

void FaceoffWindow::btnAtualizaClick()
{
    for (const RevealStep &step : revealSteps())
        reveal.run(ctl(step.panel), step.roll, step.duration);
    // Enabling a running hide timer must not restart its count.
    if (!tmrEsconde.isActive())
        tmrEsconde.start();
}

void FaceoffWindow::tmrEscondeTimer()
{
    tmrEsconde.stop();
    hidePanels();
    cardsShown = kNo;
}

void FaceoffWindow::hidePanels()
{
    for (const RevealStep &step : revealSteps())
        ctl(step.panel)->hide();
}

} // namespace zev
