// The programs' real windows on a virtual display of this suite's own (Xvfb),
// grabbed by ImageMagick every 100 ms from the moment each is mapped: with a
// console that never answers discovery, no grab holds the black of a window
// that has not been painted. Skipped (77) where Xvfb, xwininfo or import is missing.
#include "tests/support/headlessapp.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <cstdio>

namespace {

constexpr QSize kScreen(1800, 920); // the largest window, tela-lista's 1784 x 900, fits
constexpr int kDiscoveryWaitMs = 2000;
constexpr int kGrabEveryMs = 100;
constexpr int kWatchMs = kDiscoveryWaitMs + 1500; // past the first reconnect tick's discovery

const QStringList kTools{"Xvfb", "xwininfo", "import"};

struct MappedWindow
{
    QRect geometry;
    bool viewable = false;
};

// A command's output, or nothing when it fails or outlasts its bound.
QByteArray output(const QString &program, const QStringList &arguments, int boundMs = 10000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(boundMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

MappedWindow findWindow(const QString &display, const QString &title)
{
    const QString info = QString::fromLocal8Bit(output("xwininfo", {"-display", display, "-name", title}));
    const auto number = [&info](const char *label) {
        return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label))).match(info).captured(1).toInt();
    };
    return {QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")),
            info.contains(QLatin1String("Map State: IsViewable"))};
}

QImage grab(const QString &display, const QRect &area)
{
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    return QImage::fromData(output("import", {"-display", display, "-window", "root", "-crop", crop, "+repage", "ppm:-"}),
                            "PPM");
}

double share(const QImage &image, QRgb colour)
{
    qint64 hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return double(hits) / (qint64(image.width()) * image.height());
}

} // namespace

class TestWindowFirstPaint : public QObject
{
    Q_OBJECT

    QProcess xvfb;
    QString display;
    QTemporaryDir temporary; // the programs' single-instance locks, apart from any other run

private Q_SLOTS:
    void initTestCase()
    {
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                            QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()), "-nolisten", "tcp",
                            "-noreset"}); // a reset between two programs would turn the next one away
        QVERIFY2(xvfb.waitForStarted(10000), qPrintable(xvfb.errorString()));
        QVERIFY(QTest::qWaitFor([this] { return xvfb.canReadLine() || xvfb.state() != QProcess::Running; }, 20000));
        const QByteArray number = xvfb.readLine().trimmed();
        QVERIFY2(!number.isEmpty(), "Xvfb gave no display number");
        display = QStringLiteral(":") + QString::fromLatin1(number);
        QVERIFY(temporary.isValid());
    }

    void cleanupTestCase()
    {
        xvfb.terminate();
        if (!xvfb.waitForFinished(10000)) {
            xvfb.kill();
            xvfb.waitForFinished();
        }
    }

    void noBlackFromTheMomentItIsMapped_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("database"); // opened while the program starts
        QTest::addColumn<QString>("position"); // ZEV_WINDOW_POSITION
        QTest::addColumn<QPoint>("topLeft");
        // Without the setting the window opens centred on the screen.
        QTest::addRow("tempos-tv") << "tempos-tv" << "ZEV - Tempos na TV" << false << "" << QPoint(240, 184);
        QTest::addRow("tempos-tv-v3") << "tempos-tv-v3" << "ZEV - Tempos na TV V3" << true << "" << QPoint(85, 184);
        QTest::addRow("class-tv, placed by the demo's setting")
            << "class-tv" << "ZEV - Class na TV" << true << "1500,20" << QPoint(1500, 20);
        QTest::addRow("tela-lista") << "tela-lista" << "ZEV - Tela Lista" << false << "" << QPoint(8, 10);
    }
    void noBlackFromTheMomentItIsMapped()
    {
        QFETCH(QString, program);
        QFETCH(QString, title);
        QFETCH(bool, database);
        QFETCH(QString, position);
        QFETCH(QPoint, topLeft);
        if (database && !TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");

        QUdpSocket silentConsole; // holds the discovery port, so that nothing answers there
        QVERIFY(silentConsole.bind(QHostAddress::LocalHost, 0));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("DISPLAY", display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("TMPDIR", temporary.path());
        environment.insert("XDG_RUNTIME_DIR", temporary.path());
        environment.insert("ZEV_DISCOVERY_ADDRESS", "127.0.0.1");
        environment.insert("ZEV_DISCOVERY_PORT", QString::number(silentConsole.localPort()));
        environment.insert("ZEV_DISCOVERY_WAIT_MS", QString::number(kDiscoveryWaitMs));
        environment.insert("ZEV_RECONNECT_MS", "1"); // the first reconnect tick is due as the event loop starts
        environment.insert("ZEV_WINDOW_POSITION", position);
        QProcess screen;
        screen.setProcessEnvironment(environment);
        screen.setProcessChannelMode(QProcess::ForwardedChannels);
        screen.start(QStringLiteral(ZEV_PROGRAM_DIR "/") + program, {});
        QVERIFY2(screen.waitForStarted(10000), qPrintable(screen.errorString()));
        const auto end = qScopeGuard([&screen] {
            screen.terminate();
            if (!screen.waitForFinished(10000)) {
                screen.kill();
                screen.waitForFinished();
            }
        });

        MappedWindow window;
        const bool ended = QTest::qWaitFor(
            [&] { return (window = findWindow(display, title)).viewable || screen.state() != QProcess::Running; }, 30000);
        QVERIFY2(ended && window.viewable, "the window was never mapped");
        QCOMPARE(window.geometry.topLeft(), topLeft);

        QList<QImage> grabs;
        QElapsedTimer watch;
        watch.start();
        while (watch.elapsed() < kWatchMs) {
            grabs.append(grab(display, window.geometry));
            QVERIFY2(!grabs.last().isNull(), "import gave no picture");
            const qint64 next = grabs.size() * qint64(kGrabEveryMs);
            if (watch.elapsed() < next)
                QTest::qSleep(int(next - watch.elapsed()));
        }
        QVERIFY2(grabs.size() >= kWatchMs / kGrabEveryMs / 3, qPrintable(QString::number(grabs.size())));
        // The painted window: mostly key colour, a few black pixels of artwork at most.
        QVERIFY2(share(grabs.last(), qRgb(255, 0, 255)) > 0.1, "the window was never painted");
        for (qsizetype i = 0; i < grabs.size(); ++i) {
            const double black = share(grabs[i], qRgb(0, 0, 0));
            QVERIFY2(black < 0.01, qPrintable(QStringLiteral("grab %1 of %2 is %3 % black")
                                                  .arg(i + 1).arg(grabs.size()).arg(100 * black, 0, 'f', 1)));
        }
    }
};

int main(int argc, char **argv)
{
    for (const QString &tool : kTools)
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::printf("SKIP: %s is missing (apt-get install xvfb x11-utils imagemagick)\n", qPrintable(tool));
            return 77;
        }
    HeadlessApplication app(argc, argv);
    TestWindowFirstPaint test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_first_paint.moc"
