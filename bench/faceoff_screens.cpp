// Renders the face-off screen with the sample event to PNG, for the README
// and for review by eye: the cards filled, and the reveal half way through
// the versus emblem.  faceoff_screens OUTDIR  (needs the test server: ZEV_DB_PORT).
#include "tests/support/headlessapp.h"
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

static bool save(const QImage &image, const QString &folder, const char *state)
{
    const QString path = folder + QStringLiteral("/tela-lista-%1.png").arg(QString::fromLatin1(state));
    const bool saved = image.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    if (argc < 2 || !TestDatabase::available()) {
        std::fprintf(stderr, "usage: ZEV_DB_PORT=<port> %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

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
    const bool ok = save(halfway, folder, "reveal") && save(window.grab().toImage(), folder, "filled");
    return ok ? 0 : 1;
}
