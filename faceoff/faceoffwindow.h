#pragma once
#include "mainwindow.h"

namespace zev {

const WindowProfile &faceoffProfile();
DataModuleProfile faceoffData();

// The main window of the face-off screen.
class FaceoffWindow : public MainWindow
{
    Q_OBJECT
public:
    FaceoffWindow(TDM &dm, const Settings &settings);

    void FormCreate() override;
    void dispatch(const QString &key, const QString &value) override;
};

} // namespace zev
