#pragma once
#include "faceoff/cardfill.h"
#include "faceoff/hidetimer.h"
#include "faceoff/layout.h"
#include "core/shell/mainwindow.h"
#include "faceoff/rollreveal.h"

namespace zev::faceoff {

// The face-off screen: the console names the two vehicles of the coming run,
// and an "Alinhar" record fills their cards (CardFill), rolls them into view
// (RollReveal) and has them taken away a few seconds later (HideTimer).
class FaceoffWindow : public shell::MainWindow
{
    Q_OBJECT
public:
    // Whether a showing is under way ("S"/"N" on the console's side). Unset
    // until the first reconnect tick, which also ignores "Alinhar".
    enum class CardsShown { Unset, No, Yes };
    Q_ENUM(CardsShown)

    FaceoffWindow(data::TDM &dm, const text::Settings &settings);

    void FormCreate() override;
    void dispatch(const QString &key, const QString &value) override;
    void afterReconnectTick() override { allowShowing(); }

    // The next "Alinhar" may start a showing.
    void allowShowing() { m_cardsShown = CardsShown::No; }
    CardsShown cardsShown() const { return m_cardsShown; }

    void limpadados();       // fills the cards and reveals them
    void fillCards();        // the fill without the reveal
    void btnAtualizaClick(); // the reveal

    CardFill &cards() { return m_cards; }
    const CardFill &cards() const { return m_cards; }
    RollReveal &reveal() { return m_reveal; }
    HideTimer &hideTimer() { return m_hide; }
    const HideTimer &hideTimer() const { return m_hide; }

private:
    void setCode(Card card, data::Dataset &query, const QString &value);
    void startShowing();

    CardsShown m_cardsShown = CardsShown::Unset;
    CardFill m_cards;
    RollReveal m_reveal;
    HideTimer m_hide;
};

} // namespace zev::faceoff
