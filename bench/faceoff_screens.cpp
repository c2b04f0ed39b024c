// Renders the face-off screen with the sample event to PNG, for the README
// and for review by eye: the cards filled, and the reveal half way through
// the versus emblem.  faceoff_screens OUTDIR  (needs the test server: ZEV_DB_PORT).
#include "tests/support/headlessapp.h"
#include "bench/screenshots.h"
#include "faceoff/faceoffprogram.h"
#include "faceoff/faceoffwindow.h"
#include "tools/console-sim/sampleevent.h"
#include "tests/support/screenstart.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace zev;
using namespace zev::faceoff;
using namespace zev::shell;
using namespace zev::text;

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    const std::optional<QString> folder = screenshotFolder(argc, argv);
    if (!folder)
        return 2;

    TestDatabase db;
    if (!db.isValid())
        return 1;
    sim::loadSampleEvent(db.database());
    // No console: the screen is pointed at the database by hand and shown.
    QTemporaryDir photos;
    Settings settings = Settings::fromEnvironment();
    settings.dbName = db.name();
    settings.photoFolder = photos.path();
    StartOptions options = kScreenInTest;
    options.show = true;
    const auto program = startWithoutConsole(telaListaProgram(), settings, options);
    auto &window = static_cast<FaceoffWindow &>(program->window());

    QImage halfway;
    QObject::connect(&window.reveal(), &RollReveal::framePainted, [&](QWidget *panel, const QRect &part) {
        if (panel->objectName() == QLatin1String("pnlVersus") && halfway.isNull() && part.height() * 2 >= panel->height())
            halfway = window.grab().toImage();
    });
    window.link.handleBlock(QStringLiteral("cod_pilotoA:103@cod_pilotoB:102@Alinhar:@"));
    ScreenshotWriter writer(*folder);
    writer.save(halfway, QStringLiteral("tela-lista-reveal"));
    writer.save(window.grab().toImage(), QStringLiteral("tela-lista-filled"));
    return writer.ok() ? 0 : 1;
}
