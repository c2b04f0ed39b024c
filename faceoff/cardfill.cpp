#include "faceoff/cardfill.h"
#include "faceoff/cardtext.h"
#include "core/data/dataset.h"
#include "core/shell/form.h"
#include "core/picture/picturefiles.h"

namespace zev::faceoff {

namespace {

enum class Row { LaneA, LaneB, Event };

// The five pictures of a fill, in the order they are written and loaded; the
// driver photos first.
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

constexpr const char *kTextNames[2][3] = {{"lblNomeA", "lblVeiculoA", "Label1"}, {"lblNomeB", "lblVeiculoB", "Label2"}};

void reopen(data::Dataset &query, int code)
{
    query.close();
    query.setParam(QStringLiteral("CODIGO"), code);
    query.open();
}

// The stored file name's extension says what kind of picture the bytes are,
// so they go through the photo folder under that name; a null blob clears it.
void showPicture(shell::Picture *picture, const QString &folder, const data::Dataset &row, const PictureStep &step)
{
    const QString blob = QString::fromLatin1(step.blob);
    if (row.isNull(blob)) {
        picture->clear();
        return;
    }
    const QString path = picture::writePictureFile(folder, row.text(QString::fromLatin1(step.fileName)), row.blob(blob));
    picture->setPicture(picture::loadPictureFile(path));
}

} // namespace

CardFill::CardFill(const QWidget *window, data::Dataset &vehicleA, data::Dataset &vehicleB, const data::Dataset &event)
    : m_vehicleA(vehicleA), m_vehicleB(vehicleB), m_event(event)
{
    const auto find = [window](const char *name) { return shell::control<shell::Label>(window, QString::fromLatin1(name)); };
    for (size_t card = 0; card < m_texts.size(); ++card)
        m_texts[card] = {find(kTextNames[card][0]), find(kTextNames[card][1]), find(kTextNames[card][2])};
    for (size_t step = 0; step < m_pictures.size(); ++step)
        m_pictures[step] = shell::control<shell::Picture>(window, QString::fromLatin1(kPictureSteps[step].picture));
}

void CardFill::fill(const QString &photoFolder)
{
    reopen(m_vehicleA, code(Card::A));
    reopen(m_vehicleB, code(Card::B));
    // The driver photos go first: a failing step leaves no face of the last pairing.
    m_pictures[0]->clear();
    m_pictures[1]->clear();
    const auto row = [this](Row which) -> const data::Dataset & {
        return which == Row::LaneA ? m_vehicleA : which == Row::LaneB ? m_vehicleB : m_event;
    };
    for (size_t step = 0; step < m_pictures.size(); ++step)
        showPicture(m_pictures[step], photoFolder, row(kPictureSteps[step].row), kPictureSteps[step]);
    fillTexts(m_vehicleA, m_texts[0]);
    fillTexts(m_vehicleB, m_texts[1]);
}

void CardFill::fillTexts(const data::Dataset &row, const Texts &card)
{
    const auto column = [&row](const char *name) { return row.text(QString::fromLatin1(name)); };
    card.name->setText(nameLine(column("PILOTO"), column("APELIDO")));
    card.vehicle->setText(vehicleLine(column("VEICULO"), column("EQUIPE")));
    card.corner->setText(column("EMAIL"));
}

} // namespace zev::faceoff
