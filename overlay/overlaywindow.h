#pragma once
#include "mainwindow.h"

namespace zev {

// Which of the three run overlay programs a window is.
struct OverlayVariant
{
    WindowProfile window;
    DataModuleProfile data;
    bool doubleClickSetsClientHeight = false; // else the outer height
    int doubleClickHeight = 550;
};

const OverlayVariant &temposTvVariant();
const OverlayVariant &temposTvV3Variant();
const OverlayVariant &classTvVariant();

// The main window of the run overlay programs.
class OverlayWindow : public MainWindow
{
    Q_OBJECT
public:
    OverlayWindow(const OverlayVariant &variant, TDM &dm, const Settings &settings);

    void FormCreate() override;
    void dispatch(const QString &key, const QString &value) override;

    void imgFundoClick();
    void imgFundoDblClick();

private:
    const OverlayVariant &m_variant;
};

} // namespace zev
