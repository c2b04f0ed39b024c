#include "mainwindow.h"
#include "failurehub.h"
#include "text.h"

namespace zev {

QString clockCaption(const QDateTime &now)
{
    return now.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" | ") + now.toString(QStringLiteral("hh:mm"));
}

QWidget *MainWindow::buildClientArea(const WindowProfile &profile)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(profile.title);
    setFont(profile.defaultFont);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kKeyColour));
    setPalette(palette);
    if (profile.fixedSize) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setFixedSize(profile.clientSize);
    } else {
        resize(profile.clientSize);
    }
    buildForm(this, profile.layout);
    return this;
}

MainWindow::MainWindow(const WindowProfile &profile, TDM &dm_, const Settings &settings, QWidget *parent)
    : QWidget(parent),
      dm(dm_),
      views(buildClientArea(profile)),
      link(profile.link, settings, dm_, views, *this),
      qryDadosPilotoA(dm_.Zconet, QStringLiteral("qryDadosPilotoA"), vehicleQueryText()),
      qryDadosPilotoB(dm_.Zconet, QStringLiteral("qryDadosPilotoB"), vehicleQueryText())
{
    qryDadosPilotoA.setParam(QStringLiteral("CODIGO"), 0);
    qryDadosPilotoB.setParam(QStringLiteral("CODIGO"), 0);
    tmrHora.setObjectName(QStringLiteral("tmrHora"));
    if (profile.clock) {
        tmrHora.setInterval(1000);
        connect(&tmrHora, &QTimer::timeout, this, &MainWindow::tmrHoraTimer);
        tmrHora.start();
    }
}

MainWindow::~MainWindow()
{
    installFailureHandler({});
}

void MainWindow::FormCreate()
{
    installHandlerAndDiscover();
}

void MainWindow::installHandlerAndDiscover()
{
    installFailureHandler([this](const QString &message) { ManipulaExcecoes(message); });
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

void MainWindow::setClientHeight(int height)
{
    setFixedHeight(height);
}

void MainWindow::reopenVehicleQuery(Dataset &query, const QString &code)
{
    query.close();
    query.setParam(QStringLiteral("CODIGO"), toInt32(code));
    query.open();
}

} // namespace zev
