// The classification carousel against the real database: which categories
// and times are listed, how a page is filled, the page order, and how the
// feed ends it.
#include "tests/support/headlessapp.h"
#include "tests/support/onscreen.h"
#include "tests/test_overlay_rig.h"
#include "tests/testmain.h"

using namespace zev;
using namespace zev::overlay;
using namespace zev::shell;
using namespace zev::text;
using onscreen::localised;

namespace {

QStringList categories(const QStringList &rows)
{
    return QStringList{"insert into categoria (CODIGO, CATEGORIA, COD_CAMPEONATO, LISTA, MATA_MATA, SHARKTANK) values "
                       + rows.join(", ")};
}

QString result(int category, int vehicle, const char *heat, double time, const char *status, int event = 1)
{
    return QStringLiteral("insert into RESULTADOS (COD_EVENTO, COD_CATEGORIA, COD_VEICULO, BATERIA, tfinal, status) "
                          "values (%1, %2, %3, '%4', %5, '%6')")
        .arg(event).arg(category).arg(vehicle).arg(QLatin1String(heat)).arg(time).arg(QLatin1String(status));
}

// ALPHA, BRAVO and CHARLIE are listed; the others are left out by their flags or their championship.
QStringList eventSeed()
{
    QStringList seed = openEventSeed();
    seed << categories({"(10, 'ALPHA', 1, 'N', 'N', 'N')", "(11, 'BRAVO', 1, 'N', 'N', 'N')",
                        "(12, 'CHARLIE', 1, 'N', 'N', 'N')", "(13, 'AB LISTA', 1, 'S', 'N', 'N')",
                        "(14, 'AB MATA', 1, 'N', NULL, 'N')", "(15, 'AB SHARK', 1, 'N', 'N', 'S')",
                        "(16, 'AB OTHER CUP', 2, 'N', 'N', 'N')"});
    for (int v = 1; v <= 12; ++v)
        seed << QStringLiteral("insert into VEICULO (CODIGO, PLACA, PILOTO) values (%1, 'P%1', 'JOSE CARLOS DA SILVA')").arg(v);
    // ALPHA: vehicle 1 best 6.4 of three; vehicle 2 only counts 7.0; vehicle 3 has no valid time;
    // vehicle 4 ran in another event.
    seed << result(10, 1, "1", 6.5, "Valido") << result(10, 1, "2", 6.4, "Valido") << result(10, 1, "3", 0, "Valido")
         << result(10, 2, "T", 5.0, "Valido") << result(10, 2, "1", 7.0, "Valido") << result(10, 3, "1", 4.0, "Queimou")
         << result(10, 4, "1", 3.0, "Valido", 2);
    // BRAVO: twelve vehicles, the slowest first in the table.
    for (int v = 12; v >= 1; --v)
        seed << result(11, v, "1", 8.0 + v * 0.1, "Valido");
    seed << result(12, 5, "1", 10.1236, "Valido");
    for (int category : {13, 14, 15, 16})
        seed << result(category, 1, "1", 1.0, "Valido");
    return seed;
}

} // namespace

class TestOverlayCarousel : public QObject
{
    Q_OBJECT

    std::unique_ptr<OverlayRig> rig;

    QString heading() const { return rig->text("lblClassCat"); }
    QStringList row(int n) const
    {
        const QString digits = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        return {rig->window->ctl<Label>(qPrintable("lblClassNum" + digits))->text(),
                rig->window->ctl<Label>(qPrintable("lblClassPil" + digits))->text(),
                rig->window->ctl<Label>(qPrintable("lblClassTempo" + digits))->text()};
    }
    void start(const QStringList &seed)
    {
        rig = std::make_unique<OverlayRig>(true, seed);
        QVERIFY2(rig->db->isValid(), qPrintable(rig->db->errorString()));
        QVERIFY(rig->dm->qryCateg.isOpen());
    }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
    }
    void cleanup() { rig.reset(); }

    void bestTimes_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::addRow("one decimal") << 6.4 << "6.400";
        QTest::addRow("rounded") << 10.1236 << "10.124";
        QTest::addRow("rounded up to a whole") << 9.9996 << "10.000";
        QTest::addRow("under a second") << 0.5 << "0.500";
    }
    void bestTimes()
    {
        QFETCH(double, seconds);
        QFETCH(QString, shown);
        QCOMPARE(formatBestTime(seconds), localised(shown));
    }

    void pagesFollowTheCategories()
    {
        start(eventSeed());
        rig->feed("RA:0.5@carA:X"); // the idle countdown runs from the first record
        rig->window->carousel().tmrIntervaloTimer();
        QVERIFY(!rig->shown("pnlTempos"));
        QVERIFY(rig->shown("pnlClass"));
        QCOMPARE(rig->window->carousel().pageTimer().interval(), 100);
        QVERIFY(rig->window->carousel().pageTimer().isActive());
        QVERIFY(rig->window->carousel().idleTimer().isActive()); // it keeps ticking while the feed is silent
        QCOMPARE(rig->window->lanes().lane(Lane::A).rt, "");     // a later refill shows no old reaction time

        QStringList pages;
        for (int tick = 0; tick < 6; ++tick) {
            rig->window->carousel().tmrResultTimer();
            pages << heading();
            QCOMPARE(rig->window->carousel().pageTimer().interval(), 5000);
            QVERIFY(rig->window->carousel().pageTimer().isActive());
        }
        QCOMPARE(pages, (QStringList{"ALPHA", "BRAVO", "CHARLIE", "CHARLIE", "ALPHA", "BRAVO"}));

        rig->window->carousel().tmrIntervaloTimer(); // the next idle tick starts again from the first category
        rig->window->carousel().tmrResultTimer();
        QCOMPARE(heading(), "ALPHA");
    }

    void pageContents()
    {
        start(eventSeed());
        rig->window->carousel().tmrIntervaloTimer();
        rig->window->carousel().tmrResultTimer();
        QCOMPARE(heading(), "ALPHA");
        QCOMPARE(row(1), (QStringList{"P1", "JOSE", localised("6.400")}));
        QCOMPARE(row(2), (QStringList{"P2", "JOSE", localised("7.000")}));
        for (int n = 3; n <= 10; ++n)
            QCOMPARE(row(n), (QStringList{"", "", ""}));

        rig->window->carousel().tmrResultTimer();
        QCOMPARE(heading(), "BRAVO");
        const QStringList bravoTimes{"8.100", "8.200", "8.300", "8.400", "8.500", "8.600", "8.700", "8.800", "8.900", "9.000"};
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(row(n), (QStringList{QStringLiteral("P%1").arg(n), n <= 8 ? "JOSE" : "JOSE CARLOS DA SILVA",
                                          localised(bravoTimes.at(n - 1))}));

        rig->window->carousel().tmrResultTimer();
        QCOMPARE(row(1), (QStringList{"P5", "JOSE", localised("10.124")}));
        QCOMPARE(row(2), (QStringList{"", "", ""}));
    }

    void emptyCategoryIsRetried()
    {
        start(QStringList(openEventSeed())
              << categories({"(10, 'ALPHA', 1, 'N', 'N', 'N')", "(11, 'BLANK', 1, 'N', 'N', 'N')"})
              << "insert into VEICULO (CODIGO, PLACA, PILOTO) values (1, '42', 'ANA')" << result(10, 1, "1", 6.0, "Valido"));
        rig->window->carousel().tmrIntervaloTimer();
        QStringList pages;
        for (int tick = 0; tick < 4; ++tick) {
            rig->window->carousel().tmrResultTimer();
            pages << heading() + QStringLiteral("/%1").arg(rig->window->carousel().pageTimer().interval());
            QVERIFY(rig->window->carousel().pageTimer().isActive());
        }
        QCOMPARE(pages, (QStringList{"ALPHA/5000", "/100", "/100", "ALPHA/5000"}));
        QCOMPARE(row(1), (QStringList{"42", "ANA", localised("6.000")}));
    }

    // The real timers: the first page 100 ms after the idle tick, an empty one again 100 ms later.
    void pagesOnTheirOwn()
    {
        start(QStringList(openEventSeed()) << categories({"(10, 'ALPHA', 1, 'N', 'N', 'N')"})
                                           << "insert into VEICULO (CODIGO, PLACA, PILOTO) values (1, '42', 'ANA')"
                                           << result(10, 1, "1", 6.0, "Valido"));
        rig->window->carousel().tmrIntervaloTimer();
        QTRY_COMPARE_WITH_TIMEOUT(heading(), "ALPHA", 2000);
        QCOMPARE(rig->window->carousel().pageTimer().interval(), 5000);
    }

    void noOrganiserRow()
    {
        start({});
        rig->window->carousel().tmrIntervaloTimer();
        rig->window->carousel().tmrResultTimer();
        QCOMPARE(heading(), "");
        QCOMPARE(row(1), (QStringList{"", "", ""}));
        QCOMPARE(rig->window->carousel().pageTimer().interval(), 100);
        QVERIFY(rig->window->carousel().pageTimer().isActive());
    }

    // Any record from the console brings the run display back at once.
    void feedEndsTheCarousel()
    {
        start(eventSeed());
        rig->window->link.TimerErroTimer(); // discovery, then the feed connection
        QTRY_COMPARE(rig->console->clientCount(), 1);
        rig->window->carousel().tmrIntervaloTimer();
        rig->window->carousel().tmrResultTimer();
        QVERIFY(rig->shown("pnlClass"));
        rig->console->send("anything:1@");
        QTRY_VERIFY(rig->shown("pnlTempos"));
        QVERIFY(!rig->shown("pnlClass"));
        QVERIFY(!rig->window->carousel().pageTimer().isActive());
        QVERIFY(rig->window->carousel().idleTimer().isActive());
        QCOMPARE(rig->window->carousel().idleTimer().remainingTime() > 50000, true);
    }

    // The reconnect tick freezes a page that is showing.
    void reconnectTickStopsThePages()
    {
        start(eventSeed());
        rig->window->carousel().tmrIntervaloTimer();
        rig->window->carousel().tmrResultTimer();
        rig->window->link.TimerErroTimer();
        QVERIFY(!rig->window->carousel().pageTimer().isActive());
        QVERIFY(rig->shown("pnlClass"));
        QCOMPARE(heading(), "ALPHA");
    }
};

// The classification screen: pages from its creation on, whatever the feed
// does; the run panel is never shown.
class TestClassScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<OverlayRig> rig;

    QString heading() const { return rig->text("lblClassCat"); }
    void expectClassificationOnScreen() const
    {
        QVERIFY(rig->shown("pnlClass"));
        QVERIFY(!rig->shown("pnlTempos2"));
    }
    void start(bool runCreationHandler = true)
    {
        rig = std::make_unique<OverlayRig>(classTvVariant(), true, eventSeed(), runCreationHandler);
        QVERIFY2(rig->db->isValid(), qPrintable(rig->db->errorString()));
    }
    // Started afresh and left to run a little, so that a countdown that runs
    // on tells from one started again.
    void measureIdleCountdown()
    {
        rig->window->carousel().restartIdleCountdown();
        QTRY_VERIFY(rig->window->carousel().idleTimer().remainingTime() < 59990);
    }
    // Each page tick, as the real timer would run it.
    QStringList nextPages(int count)
    {
        QStringList pages;
        for (int tick = 0; tick < count; ++tick) {
            rig->window->carousel().tmrResultTimer();
            pages << heading();
        }
        return pages;
    }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
    }
    void cleanup() { rig.reset(); }

    void pagesFromCreation()
    {
        start();
        expectClassificationOnScreen();
        QCOMPARE(rig->text("lblPilotoA"), ""); // the lanes were cleared all the same
        QCOMPARE(heading(), "");
        QCOMPARE(rig->window->carousel().pageTimer().interval(), 100);
        QVERIFY(rig->window->carousel().idleTimer().isActive());
        QTRY_COMPARE_WITH_TIMEOUT(heading(), "ALPHA", 2000); // the real page timer
        QCOMPARE(rig->window->carousel().pageTimer().interval(), 5000);
        QCOMPARE(nextPages(4), (QStringList{"BRAVO", "CHARLIE", "CHARLIE", "ALPHA"}));
    }

    void idleTickStartsAgainAtTheFirstCategory()
    {
        start();
        QCOMPARE(nextPages(2), (QStringList{"ALPHA", "BRAVO"}));
        rig->window->carousel().tmrIntervaloTimer();
        QCOMPARE(heading(), "");
        QCOMPARE(rig->window->carousel().pageTimer().interval(), 100);
        QVERIFY(rig->window->carousel().pageTimer().isActive());
        QCOMPARE(nextPages(1), QStringList{"ALPHA"});
    }

    // The reconnect tick freezes the pages; a discovery that finds the console
    // puts the category query back on its first category and the pages go on
    // from there, without touching the idle countdown.
    void discoveryResumesThePages()
    {
        start();
        QCOMPARE(nextPages(2), (QStringList{"ALPHA", "BRAVO"}));
        measureIdleCountdown();
        const int idleLeft = rig->window->carousel().idleTimer().remainingTime();
        rig->console->setAnswers({});
        rig->window->link.TimerErroTimer();
        QVERIFY(!rig->window->carousel().pageTimer().isActive());
        rig->console->setAnswers({"127.0.0.1"});
        rig->window->link.TimerErroTimer();
        QVERIFY(rig->window->carousel().pageTimer().isActive());
        QCOMPARE(rig->window->carousel().pageTimer().interval(), 5000);
        QVERIFY(rig->window->carousel().idleTimer().remainingTime() <= idleLeft);
        QCOMPARE(rig->dm->qryCateg.text("CATEGORIA"), "ALPHA");
        QCOMPARE(nextPages(3), (QStringList{"BRAVO", "CHARLIE", "CHARLIE"}));
        expectClassificationOnScreen();
    }

    // Records keep the lanes up to date on the hidden run panel, and neither
    // stop nor delay the pages.
    void steadyFeedNeverLeavesTheClassification()
    {
        start();
        measureIdleCountdown();
        int idleLeft = rig->window->carousel().idleTimer().remainingTime();
        // Each key that brings the run panel in the run overlay ends a block.
        for (const char *block : {"pilA:ANA@carA:Opala@Alinhar:", "APS-HIGH:@RA:0.5@PA:1.2", "FA:7.3@TPA:6.5",
                                  "escondeTempo:@Largada:@GanhaA:", "Nova:", "DesligouLampadas:"}) {
            rig->feed(QString::fromLatin1(block));
            expectClassificationOnScreen();
            QVERIFY(rig->window->carousel().pageTimer().isActive());
            QVERIFY(rig->window->carousel().idleTimer().remainingTime() <= idleLeft);
            idleLeft = rig->window->carousel().idleTimer().remainingTime();
        }
        QCOMPARE(rig->text("lblPilotoA"), "ANA");
        QCOMPARE(rig->text("lblTTotalA"), "7.3");
        QTRY_COMPARE_WITH_TIMEOUT(heading(), "ALPHA", 2000);
    }

    void novaChangesNothingOnScreen()
    {
        start();
        QTRY_COMPARE_WITH_TIMEOUT(heading(), "ALPHA", 2000); // the next page is 5 s away
        const QImage before = rig->window->grab().toImage();
        rig->feed("Nova:");
        QCOMPARE(rig->window->grab().toImage(), before);
        QVERIFY(rig->window->carousel().idleTimer().isActive());
        QVERIFY(rig->window->carousel().pageTimer().isActive());
    }

    // Without a console at start the creation stops at the closed category
    // query: the run panel stays up until the first record or idle tick after
    // a discovery that finds one.
    void discoveryFailsAtStart_data()
    {
        QTest::addColumn<QString>("afterDiscovery"); // what brings the pages: a record, or the idle tick
        QTest::addRow("a record") << "record";
        QTest::addRow("the idle tick") << "idle tick";
    }
    void discoveryFailsAtStart()
    {
        QFETCH(QString, afterDiscovery);
        start(false);
        rig->console->setAnswers({});
        rig->ctl("pnlEscondeA")->show();
        QString failed;
        try {
            rig->window->FormCreate();
        } catch (const Failure &failure) {
            failed = failure.message();
        }
        QCOMPARE(failed, "qryCateg: Cannot perform this operation on a closed dataset");
        QVERIFY(!rig->shown("pnlEscondeA"));
        QCOMPARE(rig->text("lblPilotoA"), "");
        QVERIFY(rig->shown("pnlTempos2"));
        QVERIFY(!rig->shown("pnlClass"));
        QVERIFY(!rig->window->carousel().pageTimer().isActive());
        QVERIFY(rig->window->carousel().idleTimer().isActive());
        QVERIFY_THROWS_EXCEPTION(Failure, rig->window->carousel().tmrIntervaloTimer()); // still no console

        rig->console->setAnswers({"127.0.0.1"});
        rig->window->link.TimerErroTimer();
        QVERIFY(rig->window->carousel().pageTimer().isActive());
        if (afterDiscovery == QLatin1String("record")) {
            rig->feed("carA:X");
        } else {
            rig->window->carousel().tmrIntervaloTimer();
            QCOMPARE(nextPages(1), QStringList{"ALPHA"});
        }
        expectClassificationOnScreen();
    }
};

// Without a database the ticks fail at the first move of the category query.
class TestOverlayCarouselOffline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ticksFailWithoutDiscovery()
    {
        OverlayRig rig(false);
        rig.feed("carA:X");
        QVERIFY_THROWS_EXCEPTION(Failure, rig.window->carousel().tmrIntervaloTimer());
        QCOMPARE(rig.text("lblClassCat"), ""); // the page was reset before the failing step
        QVERIFY(rig.shown("pnlTempos"));
        QVERIFY(!rig.shown("pnlClass"));
        QVERIFY(!rig.window->carousel().pageTimer().isActive());

        rig.window->carousel().resumePages();
        QVERIFY_THROWS_EXCEPTION(Failure, rig.window->carousel().tmrResultTimer());
        QVERIFY(!rig.window->carousel().pageTimer().isActive());
    }
};

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    TestOverlayCarousel carousel;
    TestClassScreen classScreen;
    TestOverlayCarouselOffline offline;
    return QTest::qExec(&carousel, argc, argv) | QTest::qExec(&classScreen, argc, argv)
         | QTest::qExec(&offline, argc, argv);
}

#include "test_overlay_carousel.moc"
