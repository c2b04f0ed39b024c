#include "overlaywindow.h"

namespace zev {

OverlayWindow::OverlayWindow(const OverlayVariant &variant, TDM &dm, const Settings &settings)
    : MainWindow(variant.window, dm, settings), m_variant(variant)
{
    auto *background = ctl<Picture>("imgFundo");
    connect(background, &Picture::clicked, this, &OverlayWindow::imgFundoClick);
    connect(background, &Picture::doubleClicked, this, &OverlayWindow::imgFundoDblClick);
}

void OverlayWindow::FormCreate()
{
    installHandlerAndDiscover();
}

void OverlayWindow::dispatch(const QString &, const QString &) {}

void OverlayWindow::imgFundoClick()
{
    for (const char *name : {"ckCameraPos", "ListBox2", "Memo1", "ListBox1", "mLog"})
        ctl(name)->hide();
}

void OverlayWindow::imgFundoDblClick()
{
    if (m_variant.doubleClickSetsClientHeight)
        setClientHeight(m_variant.doubleClickHeight);
    else
        setClientHeight(m_variant.doubleClickHeight - (frameGeometry().height() - height()));
    ctl("ckCameraPos")->hide();
}

} // namespace zev
