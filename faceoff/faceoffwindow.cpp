/*
 * Runs the face-off screen. Feed records set the two card codes, and an "Alinhar" record fills and
 * reveals the cards; the hide timer then takes them away and allows the next showing. m_cardsShown
 * gates showings: only No lets "Alinhar" start one, startShowing sets it to Yes, and both the
 * panels-hidden signal and a reconnect tick set it back to No.
 */
#include "faceoff/faceoffwindow.h"
#include "assets/artwork.h"
#include "core/picture/picturefiles.h"

namespace zev::faceoff {

FaceoffWindow::FaceoffWindow(data::TDM &dm, const text::Settings &settings)
    : shell::MainWindow(faceoffProfile(), dm, settings),
      m_cards(this, qryDadosPilotoA, qryDadosPilotoB, dm.qryEvento),
      m_hide(this)
{
    ctl<shell::Picture>("Image2")->setPicture(artwork::cardFrame(finish()));
    ctl<shell::Picture>("Image3")->setPicture(artwork::cardFrame(finish()));
    ctl<shell::Picture>("Image4")->setPicture(artwork::versusEmblem(finish()));
    ctl<shell::Picture>("Image1")->setPicture(artwork::logoStrip(finish()));

    connect(&m_hide, &HideTimer::panelsHidden, this, &FaceoffWindow::allowShowing);
    connect(ctl<QPushButton>("btnAtualiza"), &QPushButton::clicked, this, &FaceoffWindow::btnAtualizaClick);
}

void FaceoffWindow::FormCreate()
{
    // The panels are hidden before the handler is installed, so nothing shows before the first
    // reveal.
    m_hide.hidePanels();
    installHandlerAndDiscover();
}

void FaceoffWindow::dispatch(const QString &key, const QString &value)
{
    if (key == QLatin1String("Alinhar")) {
        if (m_cardsShown == CardsShown::No)
            startShowing();
    } else if (key == QLatin1String("cod_pilotoA")) {
        setCode(Card::A, qryDadosPilotoA, value);
    } else if (key == QLatin1String("cod_pilotoB")) {
        setCode(Card::B, qryDadosPilotoB, value);
    }
}

// A code that does not convert ends the record and leaves the card's code as it was.
void FaceoffWindow::setCode(Card card, data::Dataset &query, const QString &value)
{
    reopenVehicleQuery(query, value);
    // The card takes its code from the query's CODIGO parameter as it stands after the reopen.
    m_cards.setCode(card, query.param(QStringLiteral("CODIGO")));
}

void FaceoffWindow::startShowing()
{
    m_cardsShown = CardsShown::Yes;
    try {
        limpadados();
    } catch (...) {
        // Otherwise one bad photo would keep the screen dark until the next reconnect.
        m_cardsShown = CardsShown::No;
        // Rethrown so that the caller still sees the failure.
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
    m_cards.fill(photoFolder());
}

void FaceoffWindow::btnAtualizaClick()
{
    // Reveals run one after another in step order, and each holds the thread until its panel is
    // fully shown.
    for (const RevealStep &step : revealSteps())
        m_reveal.run(ctl(step.panel), step.roll, step.duration);
    // The hide count starts only after every panel has rolled in.
    m_hide.arm();
}

} // namespace zev::faceoff
