/*
 * Holds the main window's shared start-up: the client area, with its title, font, backdrop, frame
 * and controls, is built from the profile while the member initialisers run, ahead of the
 * diagnostic views that are constructed from the finished window. Both lane vehicle queries start
 * with code 0. The clock timer is always set up as a named child, but it is started only when the
 * profile has a clock. installHandlerAndDiscover routes failures to the log view, and the
 * destructor removes that handler again. clockCaption builds the clock's text with the separators
 * taken from the locale's short formats.
 */
#include "core/shell/mainwindow.h"
#include "core/text/failurehub.h"
#include "core/picture/picturefiles.h"
#include "core/text/text.h"

namespace zev::shell {

// The first punctuation mark of a locale's short format, outside quoted text:
// the separator the system writes there. A format without one keeps ours.
static QChar separatorOf(const QString &format, QChar fallback)
{
    // An apostrophe opens or closes quoted text, and the apostrophe itself is never returned. For
    // "dd.MM.yy" this gives '.', for "HH:mm" it gives ':', and for a format with no punctuation it
    // gives the fallback.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c.isPunct())
            return c;
    }
    return fallback;
}

QString clockCaption(const QDateTime &now, const QLocale &locale)
{
    const QChar date = separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar time = separatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
    // Each field is zero-padded to two digits: hour 7 gives "07", and year 2009 % 100 = 9 gives
    // "09".
    const auto two = [](int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); };
    const QDate day = now.date();
    const QTime clock = now.time();
    return two(day.day()) + date + two(day.month()) + date + two(day.year() % 100) + QStringLiteral(" | ")
        + two(clock.hour()) + time + two(clock.minute());
}

void setUpTimer(QTimer &timer, QWidget *window, const char *name, int intervalMs)
{
    timer.setParent(window); // a member of the window: it goes before its parent does
    timer.setObjectName(QString::fromLatin1(name));
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
}

QWidget *MainWindow::buildClientArea(const WindowProfile &profile, artwork::Finish finish)
{
    // Runs from the initialiser of views, so the form's controls exist before the diagnostic views
    // and the link are constructed; it returns this for views to use.
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(profile.title);
    setFont(profile.defaultFont);
    fillWithBackdrop(this, finish);
    if (profile.fixedSize) {
        // A fixed-size window gets a dialog frame with only a title and a close button, and it
        // cannot be resized.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setFixedSize(profile.clientSize);
    } else {
        resize(profile.clientSize);
    }
    buildForm(this, profile.layout, finish);
    return this;
}

MainWindow::MainWindow(const WindowProfile &profile, data::TDM &dm_, const text::Settings &settings, QWidget *parent)
    : QWidget(parent),
      dm(dm_),
      views(buildClientArea(profile, finishFor(settings.output))),
      link(profile.link, settings, views, *this),
      qryDadosPilotoA(dm_.Zconet, QStringLiteral("qryDadosPilotoA"), data::vehicleQueryText()),
      qryDadosPilotoB(dm_.Zconet, QStringLiteral("qryDadosPilotoB"), data::vehicleQueryText()),
      m_photoFolder(settings.photoFolder),
      m_finish(finishFor(settings.output))
{
    // Both queries get a parameter value before anything opens them.
    qryDadosPilotoA.setParam(QStringLiteral("CODIGO"), 0);
    qryDadosPilotoB.setParam(QStringLiteral("CODIGO"), 0);
    // Set up whether or not the profile has a clock, so the timer is always a named child of the
    // window.
    setUpTimer(tmrHora, this, "tmrHora", 1000);
    if (profile.clock) {
        connect(&tmrHora, &QTimer::timeout, this, &MainWindow::tmrHoraTimer);
        tmrHora.start();
    }
}

MainWindow::~MainWindow()
{
    // The handler captures this, so it is cleared before the window goes and no later failure
    // reaches a destroyed window.
    text::installFailureHandler({});
}

void MainWindow::FormCreate()
{
    installHandlerAndDiscover();
}

void MainWindow::installHandlerAndDiscover()
{
    text::installFailureHandler([this](const QString &message) { ManipulaExcecoes(message); });
    // The host found earlier is dropped before Ping, so discovery starts again from nothing.
    link.serverHost.clear();
    link.Ping();
}

void MainWindow::ManipulaExcecoes(const QString &message)
{
    views.appendLog(message);
}

void MainWindow::tmrHoraTimer()
{
    ctl<Label>("lblHora")->setText(clockCaption(QDateTime::currentDateTime()));
}

QString MainWindow::photoFolder() const
{
    // Settings made by hand without one keep the program's own folder.
    return m_photoFolder.isEmpty() ? zev::picture::photoFolder() : picture::createdPhotoFolder(m_photoFolder);
}

void MainWindow::setClientHeight(int height)
{
    setFixedHeight(height);
}

void MainWindow::reopenVehicleQuery(data::Dataset &query, const QString &code)
{
    // Closed first, so the new code is set on a closed query and takes effect only when it is
    // opened again.
    query.close();
    query.setParam(QStringLiteral("CODIGO"), text::toInt32(code));
    query.open();
}

} // namespace zev::shell
