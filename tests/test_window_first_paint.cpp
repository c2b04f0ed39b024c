// The programs' real windows on a virtual display of this suite's own (Xvfb),
// grabbed by ImageMagick every 100 ms from the moment each is mapped: with a
// console that never answers discovery, no grab holds the black of a window
// that has not been painted. Skipped (77) where Xvfb, xwininfo or import is missing.
#include "tests/support/headlessapp.h"
#include "tests/support/testdb.h"
#include "tests/support/xdisplay.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUdpSocket>

using namespace xdisplay;

namespace {

constexpr QSize kScreen(1800, 920); // the largest window, tela-lista's 1784 x 900, fits
constexpr int kDiscoveryWaitMs = 2000;
constexpr int kGrabEveryMs = 100;
constexpr int kWatchMs = kDiscoveryWaitMs + 1500; // past the first reconnect tick's discovery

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

    VirtualDisplay xvfb;
    QString display;
    QTemporaryDir temporary; // the programs' single-instance locks, apart from any other run

private Q_SLOTS:
    void initTestCase()
    {
        const QString failed = xvfb.start(kScreen);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        display = xvfb.name();
        QVERIFY(temporary.isValid());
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
        QProcessEnvironment environment = ProgramOnDisplay::environment(display, temporary.path());
        environment.insert("ZEV_DISCOVERY_ADDRESS", "127.0.0.1");
        environment.insert("ZEV_DISCOVERY_PORT", QString::number(silentConsole.localPort()));
        environment.insert("ZEV_DISCOVERY_WAIT_MS", QString::number(kDiscoveryWaitMs));
        environment.insert("ZEV_RECONNECT_MS", "1"); // the first reconnect tick is due as the event loop starts
        environment.insert("ZEV_WINDOW_POSITION", position);
        ProgramOnDisplay screen;
        const QString failed = screen.start(QStringLiteral(ZEV_PROGRAM_DIR "/") + program, environment);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        const MappedWindow window = waitForWindow(display, title, screen);
        QVERIFY2(window.viewable, "the window was never mapped");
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
    if (const int skipped = skipWithoutTools())
        return skipped;
    HeadlessApplication app(argc, argv);
    TestWindowFirstPaint test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_first_paint.moc"
