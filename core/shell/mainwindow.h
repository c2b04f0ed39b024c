#pragma once
#include "core/data/datamodule.h"
#include "core/shell/diagviews.h"
#include "core/link/feedlink.h"
#include "core/shell/form.h"

#include <QDateTime>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace zev::shell {

// The fixed facts of one main window.
struct WindowProfile
{
    QString title;
    QSize clientSize;
    bool fixedSize = true;   // dialog frame, not resizable
    bool clock = false;      // tmrHora writing lblHora
    QFont defaultFont;
    std::span<const ControlRow> layout;
    link::LinkProfile link;
};

// What the main windows of the four programs share: the key-colour client
// area built from a layout table, the diagnostic views, the link to the
// console, the two lane vehicle queries, the clock and the failure handler.
class MainWindow : public QWidget, public link::RecordHandler
{
    Q_OBJECT
public:
    MainWindow(const WindowProfile &profile, data::TDM &dm, const text::Settings &settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The creation handler. Each program brings its own; a failure in it is
    // logged and the rest of it is skipped.
    virtual void FormCreate();

    // The screen's side of the link's reports, wired by the program's start-up.
    virtual void afterDiscovery() {}
    virtual void stopPageTimer() {}
    virtual void afterReconnectTick() {}

    void ManipulaExcecoes(const QString &message);
    void tmrHoraTimer();
    void Ping() { link.Ping(); }
    void setClientHeight(int height);

    // The program's photo folder (its settings'), created when missing.
    // Window code writes and loads photos here, never in the free
    // photoFolder(): a test or a tool gives each screen a folder of its own.
    QString photoFolder() const;
    // How the window's pictures and backdrop are finished for its output.
    artwork::Finish finish() const { return m_finish; }

    data::TDM &dm;
    DiagnosticViews views;
    link::FeedLink link;
    data::Dataset qryDadosPilotoA;
    data::Dataset qryDadosPilotoB;
    QTimer tmrHora;

    template <typename T = QWidget>
    T *ctl(const char *name) const { return control<T>(this, QString::fromUtf8(name)); }

protected:
    // How every creation handler starts: failures go to ManipulaExcecoes from
    // here on, the host found before is forgotten, and the console is looked
    // for (a failure in that reaches the creation handler).
    void installHandlerAndDiscover();
    // Re-opens a lane's vehicle query for a feed code; a code that does not
    // convert leaves the query closed.
    void reopenVehicleQuery(data::Dataset &query, const QString &code);

private:
    QWidget *buildClientArea(const WindowProfile &profile, artwork::Finish finish);

    const QString m_photoFolder;
    const artwork::Finish m_finish;
};

// The key-colour output gets the pictures made for the key colour; the
// fill-and-key output the ones with true transparency.
constexpr artwork::Finish finishFor(text::Output output)
{
    return output == text::Output::FillKey ? artwork::Finish::Alpha : artwork::Finish::KeyColour;
}

// An on-air timer of a window: among the window's children under its name, and
// precise, since Qt's coarse default may be 5 % off (cards hidden after 5.7 s,
// the pages starting after 57 s).
void setUpTimer(QTimer &timer, QWidget *window, const char *name, int intervalMs);

// "dd/mm/yy | hh:MM" of the clock, "/" and ":" standing for the locale's date
// and time separators.
QString clockCaption(const QDateTime &now, const QLocale &locale = QLocale::system());

} // namespace zev::shell
