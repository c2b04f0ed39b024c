// The classification carousel against the real database: which categories
// and times are listed, how a page is filled, the page order, and how the
// feed ends it.
#include "test_overlay_rig.h"
#include "testmain.h"

#include <QLocale>

using namespace zev;

namespace {

QString localised(QString time)
{
    return time.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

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
        rig->window->tmrIntervaloTimer();
        QVERIFY(!rig->shown("pnlTempos"));
        QVERIFY(rig->shown("pnlClass"));
        QCOMPARE(rig->window->tmrResult.interval(), 100);
        QVERIFY(rig->window->tmrResult.isActive());
        QVERIFY(rig->window->tmrIntervalo.isActive()); // it keeps ticking while the feed is silent
        QCOMPARE(rig->window->lane(LaneA).rt, "");     // a later refill shows no old reaction time

        QStringList pages;
        for (int tick = 0; tick < 6; ++tick) {
            rig->window->tmrResultTimer();
            pages << heading();
            QCOMPARE(rig->window->tmrResult.interval(), 5000);
            QVERIFY(rig->window->tmrResult.isActive());
        }
        QCOMPARE(pages, (QStringList{"ALPHA", "BRAVO", "CHARLIE", "CHARLIE", "ALPHA", "BRAVO"}));

        rig->window->tmrIntervaloTimer(); // the next idle tick starts again from the first category
        rig->window->tmrResultTimer();
        QCOMPARE(heading(), "ALPHA");
    }

    void pageContents()
    {
        start(eventSeed());
        rig->window->tmrIntervaloTimer();
        rig->window->tmrResultTimer();
        QCOMPARE(heading(), "ALPHA");
        QCOMPARE(row(1), (QStringList{"P1", "JOSE", localised("6.400")}));
        QCOMPARE(row(2), (QStringList{"P2", "JOSE", localised("7.000")}));
        for (int n = 3; n <= 10; ++n)
            QCOMPARE(row(n), (QStringList{"", "", ""}));

        rig->window->tmrResultTimer();
        QCOMPARE(heading(), "BRAVO");
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(row(n), (QStringList{QStringLiteral("P%1").arg(n), n <= 8 ? "JOSE" : "JOSE CARLOS DA SILVA",
                                          formatBestTime(8.0 + n * 0.1)}));

        rig->window->tmrResultTimer();
        QCOMPARE(row(1), (QStringList{"P5", "JOSE", localised("10.124")}));
        QCOMPARE(row(2), (QStringList{"", "", ""}));
    }

    void emptyCategoryIsRetried()
    {
        start(QStringList(openEventSeed())
              << categories({"(10, 'ALPHA', 1, 'N', 'N', 'N')", "(11, 'BLANK', 1, 'N', 'N', 'N')"})
              << "insert into VEICULO (CODIGO, PLACA, PILOTO) values (1, '42', 'ANA')" << result(10, 1, "1", 6.0, "Valido"));
        rig->window->tmrIntervaloTimer();
        QStringList pages;
        for (int tick = 0; tick < 4; ++tick) {
            rig->window->tmrResultTimer();
            pages << heading() + QStringLiteral("/%1").arg(rig->window->tmrResult.interval());
            QVERIFY(rig->window->tmrResult.isActive());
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
        rig->window->tmrIntervaloTimer();
        QTRY_COMPARE_WITH_TIMEOUT(heading(), "ALPHA", 2000);
        QCOMPARE(rig->window->tmrResult.interval(), 5000);
    }

    void noOrganiserRow()
    {
        start({});
        rig->window->tmrIntervaloTimer();
        rig->window->tmrResultTimer();
        QCOMPARE(heading(), "");
        QCOMPARE(row(1), (QStringList{"", "", ""}));
        QCOMPARE(rig->window->tmrResult.interval(), 100);
        QVERIFY(rig->window->tmrResult.isActive());
    }

    // Any record from the console brings the run display back at once.
    void feedEndsTheCarousel()
    {
        start(eventSeed());
        rig->window->link.TimerErroTimer(); // discovery, then the feed connection
        QTRY_COMPARE(rig->console->clientCount(), 1);
        rig->window->tmrIntervaloTimer();
        rig->window->tmrResultTimer();
        QVERIFY(rig->shown("pnlClass"));
        rig->console->send("anything:1@");
        QTRY_VERIFY(rig->shown("pnlTempos"));
        QVERIFY(!rig->shown("pnlClass"));
        QVERIFY(!rig->window->tmrResult.isActive());
        QVERIFY(rig->window->tmrIntervalo.isActive());
        QCOMPARE(rig->window->tmrIntervalo.remainingTime() > 50000, true);
    }

    // The reconnect tick freezes a page that is showing.
    void reconnectTickStopsThePages()
    {
        start(eventSeed());
        rig->window->tmrIntervaloTimer();
        rig->window->tmrResultTimer();
        rig->window->link.TimerErroTimer();
        QVERIFY(!rig->window->tmrResult.isActive());
        QVERIFY(rig->shown("pnlClass"));
        QCOMPARE(heading(), "ALPHA");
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
        QVERIFY_THROWS_EXCEPTION(Failure, rig.window->tmrIntervaloTimer());
        QCOMPARE(rig.text("lblClassCat"), ""); // the page was reset before the failing step
        QVERIFY(rig.shown("pnlTempos"));
        QVERIFY(!rig.shown("pnlClass"));
        QVERIFY(!rig.window->tmrResult.isActive());

        rig.window->tmrResult.start();
        QVERIFY_THROWS_EXCEPTION(Failure, rig.window->tmrResultTimer());
        QVERIFY(!rig.window->tmrResult.isActive());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestOverlayCarousel carousel;
    TestOverlayCarouselOffline offline;
    return QTest::qExec(&carousel, argc, argv) | QTest::qExec(&offline, argc, argv);
}

#include "test_overlay_carousel.moc"
