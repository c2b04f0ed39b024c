#pragma once
#include "layout.h"
#include "mainwindow.h"
#include "rollreveal.h"

#include <QTimer>

namespace zev {

// The face-off screen: the console names the two vehicles of the coming run,
// and an "Alinhar" record fills their cards and rolls them into view for a
// few seconds.
class FaceoffWindow : public MainWindow
{
    Q_OBJECT
public:
    FaceoffWindow(TDM &dm, const Settings &settings);

    void FormCreate() override;
    void dispatch(const QString &key, const QString &value) override;
    void afterReconnectTick() override;

    void limpadados();       // fills the cards and reveals them
    void fillCards();        // the fill without the reveal
    void btnAtualizaClick(); // the reveal
    void tmrEscondeTimer();  // the hide tick

    // "N": the next "Alinhar" may start a showing; "S": one is under way.
    // Empty until the first reconnect tick, which also ignores "Alinhar".
    QString cardsShown;
    int codeA = 0;
    int codeB = 0;
    QTimer tmrEsconde;
    RollReveal reveal;

private:
    void startShowing();
    void hidePanels();
};

} // namespace zev
