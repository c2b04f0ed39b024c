#include "faceoffwindow.h"

namespace zev {

namespace {

constexpr ControlSpec kFaceoff[] = {
    {.name = "Panel1", .kind = Kind::Panel, .geometry = {0, 0, 1784, 900}},
    {.name = "mLog", .kind = Kind::Memo, .parent = "Panel1", .geometry = {566, 432, 237, 89}, .text = "mLog", .visible = false},
    {.name = "Memo1", .kind = Kind::Memo, .parent = "Panel1", .geometry = {574, 528, 237, 89}, .text = "Memo1", .visible = false},
    {.name = "ListBox1", .kind = Kind::List, .parent = "Panel1", .geometry = {978, 346, 255, 97}, .visible = false},
    {.name = "ListBox2", .kind = Kind::List, .parent = "Panel1", .geometry = {978, 448, 255, 97}, .visible = false},
};

QFont msSansSerif()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

} // namespace

const WindowProfile &faceoffProfile()
{
    static const WindowProfile profile{
        .title = QStringLiteral("ZEV - Tela Lista"),
        .clientSize = {1784, 900},
        .fixedSize = false,
        .clock = false,
        .defaultFont = msSansSerif(),
        .layout = kFaceoff,
        .link = {.greeting = "TVPilotos:Conectado", .farewellOnClose = false, .loop = RecordLoop::RepeatForBareRecord},
    };
    return profile;
}

DataModuleProfile faceoffData()
{
    return {.openAtCreation = false, .eventQueryWithLogo = true, .afterScrollChain = false};
}

FaceoffWindow::FaceoffWindow(TDM &dm, const Settings &settings) : MainWindow(faceoffProfile(), dm, settings) {}

void FaceoffWindow::FormCreate()
{
    installHandlerAndDiscover();
}

void FaceoffWindow::dispatch(const QString &, const QString &) {}

} // namespace zev
