// The fill-and-key output of the real programs, run as a crew runs them: on a
// virtual display of this suite's own, against the console double on loopback
// and the sample event in a private database. The two windows are read back
// from the screen: mapped where the settings place them, undecorated, the key
// black where the picture has nothing and white inside the art, the fill never
// brighter than its key, no key-colour window anywhere; and one block from the
// console changes both windows. The grabs of both windows, before and after,
// go to the temporary folder as fill-key-<program>-*.png. Skipped (77) where
// Xvfb, xwininfo, xprop or import is missing.
#include "tests/support/headlessapp.h"
#include "tests/support/onscreen.h"
#include "tests/support/testdb.h"
#include "tests/support/threadedconsole.h"
#include "tests/support/xdisplay.h"
#include "core/text/failure.h"
#include "tools/console-sim/sampleevent.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

using namespace xdisplay;
using onscreen::isKey;
using onscreen::share;

namespace {

constexpr QSize kScreen(3640, 940); // tela-lista's fill and key side by side, with a gap
constexpr QPoint kFillAt(0, 0);
constexpr QPoint kKeyGap(40, 12); // where the key goes beyond the fill's right edge: not where it would go unset
constexpr int kChangeBoundMs = 3000;
constexpr int kSettleBoundMs = 3000; // the face-off's reveal runs for about a second; its cards stay up 6 s

// One program's two windows, as the screen shows them.
struct Outputs
{
    QImage fill;
    QImage key;
};

// What a screen must show in the two windows, before and after one block.
struct Screen
{
    const char *program, *title;
    QSize size;
    QList<QRect> artAtStart; // white in the key from the start
    QList<QRect> nothing;    // black in the key throughout
    QByteArray block;        // sent once the program is connected
    QList<QRect> changed;    // black in both before the block; after it white in the key, light in the fill
};

const QList<Screen> &screens()
{
    static const QList<Screen> list{
        // A total time: the caption box comes up with the digits in it.
        {"tempos-tv", "ZEV - Tempos na TV", {1320, 551},
         {QRect(20, 14, 150, 16), QRect(930, 14, 150, 16)}, // the name bars, empty
         {QRect(600, 260, 120, 60), QRect(20, 450, 1280, 90)},
         "FA:6.499@",
         {QRect(80, 184, 55, 16)}},
        // The pairing with "Alinhar": the cards roll in.
        {"tela-lista", "ZEV - Tela Lista", {1784, 900},
         {},
         {QRect(0, 0, 100, 900), QRect(1700, 0, 84, 900), QRect(560, 300, 180, 250)},
         "cod_pilotoA:101@cod_pilotoB:102@Alinhar:@",
         {QRect(145, 117, 296, 193), QRect(1304, 120, 296, 191)}}, // the car photos
    };
    return list;
}

bool isBlack(QRgb p) { return (p & 0xFFFFFFu) == 0; }
bool isFullKey(QRgb p) { return (p & 0xFFFFFFu) == 0xFFFFFFu; }
bool isLight(QRgb p) { return qGray(p) > 160; }

// Pixels of the fill brighter than the key's grey there: none when the fill is
// the picture premultiplied over black.
qint64 fillOverKey(const Outputs &out)
{
    qint64 over = 0;
    for (int y = 0; y < out.fill.height(); ++y)
        for (int x = 0; x < out.fill.width(); ++x) {
            const QRgb fill = out.fill.pixel(x, y);
            over += qMax(qRed(fill), qMax(qGreen(fill), qBlue(fill))) > qRed(out.key.pixel(x, y));
        }
    return over;
}

// Grabs (the predicate does) until it holds or the bound has passed: the
// grabs themselves pace the loop.
template <typename Grabbed>
bool grabUntil(int boundMs, Grabbed grabbed)
{
    const QDeadlineTimer bound(boundMs);
    while (!grabbed())
        if (bound.hasExpired())
            return false;
    return true;
}

bool changedInBoth(const Outputs &out, const QList<QRect> &areas)
{
    return std::all_of(areas.cbegin(), areas.cend(), [&](const QRect &area) {
        return share(out.key, area, isFullKey) > 0.95 && share(out.fill, area, isLight) > 0.1;
    });
}

// A grab of both windows, for a look by eye, into the folder named by
// ZEV_FILL_KEY_DUMP (suites running side by side share no file otherwise).
void keep(const QImage &shot, const char *program, const char *when)
{
    if (const QString folder = qEnvironmentVariable("ZEV_FILL_KEY_DUMP"); !folder.isEmpty())
        shot.save(QDir(folder).filePath(QStringLiteral("fill-key-%1-%2.png").arg(program, when)));
}

// The sample event in a private database; false when it cannot be loaded.
bool loadSample(TestDatabase &db)
{
    try {
        zev::sim::loadSampleEvent(db.database());
        return true;
    } catch (const zev::text::Failure &failure) {
        qWarning("sample event: %s", qPrintable(failure.message()));
        return false;
    }
}

} // namespace

class TestFillKeyDisplay : public QObject
{
    Q_OBJECT

    VirtualDisplay xvfb;
    QTemporaryDir temporary; // locks, sockets and photos of the programs, apart from any other run

    Outputs grabOutputs(const QRect &fill, const QRect &key) const
    {
        const QRect both = fill.united(key);
        const QImage shot = grab(xvfb.name(), both);
        if (shot.isNull())
            return {};
        return {shot.copy(fill.translated(-both.topLeft())), shot.copy(key.translated(-both.topLeft()))};
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString failed = xvfb.start(kScreen);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(temporary.isValid());
    }

    void fillAndKeyOnAir_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < screens().size(); ++i)
            QTest::addRow("%s", screens()[i].program) << i;
    }
    void fillAndKeyOnAir()
    {
        QFETCH(int, row);
        const Screen &screen = screens()[row];
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.errorString()));
        QVERIFY(loadSample(db));
        ThreadedConsole console;
        QVERIFY(console.start());
        console.setAnswers({"127.0.0.1"});

        const QRect fillPlace(kFillAt, screen.size);
        const QRect keyPlace(QPoint(fillPlace.right() + 1, 0) + kKeyGap, screen.size);
        QProcessEnvironment environment = ProgramOnDisplay::environment(xvfb.name(), temporary.path());
        const QList<std::pair<const char *, QString>> settings{
            {"ZEV_OUTPUT", "fill-key"},
            {"ZEV_FILL_POSITION", QStringLiteral("%1,%2").arg(fillPlace.x()).arg(fillPlace.y())},
            {"ZEV_KEY_POSITION", QStringLiteral("%1,%2").arg(keyPlace.x()).arg(keyPlace.y())},
            {"ZEV_DISCOVERY_ADDRESS", "127.0.0.1"},
            {"ZEV_DISCOVERY_PORT", QString::number(console.discoveryPort())},
            {"ZEV_FEED_PORT", QString::number(console.feedPort())},
            {"ZEV_DISCOVERY_WAIT_MS", "200"},
            {"ZEV_RECONNECT_MS", "200"},
            {"ZEV_DB_NAME", db.name()},
            {"ZEV_PHOTO_DIR", temporary.filePath(QString::fromLatin1(screen.program))},
        };
        for (const auto &[name, value] : settings)
            environment.insert(QString::fromLatin1(name), value);
        ProgramOnDisplay program;
        const QString failed = program.start(QStringLiteral(ZEV_PROGRAM_DIR "/") + screen.program, environment);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        // Both windows mapped where the settings put them, of the screen's size, undecorated.
        const QString title = QString::fromLatin1(screen.title);
        for (const auto &[role, place] : {std::pair{"fill", fillPlace}, std::pair{"key", keyPlace}}) {
            const QString name = QStringLiteral("%1 (%2)").arg(title, QLatin1String(role));
            const MappedWindow window = waitForWindow(xvfb.name(), name, program);
            QVERIFY2(window.viewable, qPrintable(name + " was never mapped"));
            QCOMPARE(window.geometry, place);
            QVERIFY2(undecorated(xvfb.name(), name), qPrintable(name + " asks for decorations"));
        }
        QVERIFY2(!findWindow(xvfb.name(), title).viewable, "the key-colour window is mapped");
        QVERIFY(QTest::qWaitFor([&] { return console.clientCount() == 1 && console.received(0).endsWith("Conectado"); },
                                20000));

        const QImage root = grab(xvfb.name(), QRect(QPoint(), kScreen));
        QVERIFY2(!root.isNull(), "import gave no picture");
        QCOMPARE(onscreen::count(root, root.rect(), isKey), 0);
        const Outputs before = grabOutputs(fillPlace, keyPlace);
        keep(root.copy(fillPlace.united(keyPlace)), screen.program, "before");
        for (const QRect &art : screen.artAtStart)
            QVERIFY2(share(before.key, art, isFullKey) > 0.95,
                     qPrintable(QStringLiteral("art at %1,%2").arg(art.x()).arg(art.y())));
        for (const QRect &area : screen.nothing)
            QCOMPARE(share(before.key, area, isBlack), 1.0);
        for (const QRect &area : screen.changed) {
            QCOMPARE(share(before.key, area, isBlack), 1.0);
            QCOMPARE(share(before.fill, area, isBlack), 1.0);
        }
        QCOMPARE(fillOverKey(before), 0);

        // One block: both windows change on it, then hold still (the reveal ends).
        console.send(screen.block);
        QElapsedTimer since;
        since.start();
        Outputs after, last;
        QVERIFY2(grabUntil(kChangeBoundMs, [&] {
                     after = grabOutputs(fillPlace, keyPlace);
                     return changedInBoth(after, screen.changed);
                 }),
                 qPrintable(QStringLiteral("no change in both windows within %1 ms").arg(kChangeBoundMs)));
        qInfo("both windows changed %lld ms after the block", since.elapsed());
        QVERIFY2(grabUntil(kSettleBoundMs, [&] {
                     last = std::exchange(after, grabOutputs(fillPlace, keyPlace));
                     return after.fill == last.fill && after.key == last.key;
                 }),
                 "the windows never held still");
        QVERIFY(changedInBoth(after, screen.changed));
        keep(grab(xvfb.name(), fillPlace.united(keyPlace)), screen.program, "after");
        for (const QRect &area : screen.nothing)
            QCOMPARE(share(after.key, area, isBlack), 1.0);
        QCOMPARE(fillOverKey(after), 0);
    }
};

int main(int argc, char **argv)
{
    if (const int skipped = skipWithoutTools(kTools + QStringList{"xprop"}))
        return skipped;
    HeadlessApplication app(argc, argv);
    TestFillKeyDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fill_key_display.moc"
