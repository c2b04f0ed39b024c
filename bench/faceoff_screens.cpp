// Renders the face-off screen with the sample event to PNG, for the README
// and for review by eye: the cards filled, and the reveal half way through
// the versus emblem.  faceoff_screens OUTDIR  (needs the test server: ZEV_DB_PORT).
#include "headlessapp.h"
#include "faceoffwindow.h"
#include "program.h"
#include "sampleevent.h"
#include "testdb.h"
#include "typeface.h"

#include <QDir>
#include <cstdio>

using namespace zev;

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
    ensureTypeface();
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
    qputenv("ZEV_DB_NAME", db.name().toUtf8());
    const Settings settings = Settings::fromEnvironment();
    TDM dm(faceoffData(), settings);
    FaceoffWindow window(dm, settings);
    window.link.TimerErro.stop();
    dm.pointAt(QStringLiteral("127.0.0.1"));
    window.afterReconnectTick();
    window.show();

    QImage halfway;
    QObject::connect(&window.reveal(), &RollReveal::framePainted, [&](QWidget *panel, const QRect &part) {
        if (panel->objectName() == QLatin1String("pnlVersus") && halfway.isNull() && part.height() * 2 >= panel->height())
            halfway = window.grab().toImage();
    });
    window.link.handleBlock(QStringLiteral("cod_pilotoA:103@cod_pilotoB:102@Alinhar:@"));
    const bool ok = save(halfway, folder, "reveal") && save(window.grab().toImage(), folder, "filled");
    return ok ? 0 : 1;
}
