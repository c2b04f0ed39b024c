// The sample event of the demo, loaded into a private database: the screens' own queries find
// its classification, and every photo it holds reads back as a picture.

#include "core/data/datamodule.h"
#include "core/text/failure.h"
#include "core/picture/picturefiles.h"
#include "tools/console-sim/sampleevent.h"
#include "tools/console-sim/script.h"
#include "core/text/text.h"
#include "tests/support/testdb.h"
#include "tests/testmain.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>

using namespace zev;
using namespace zev::data;
using namespace zev::picture;
using namespace zev::text;
using namespace zev::sim;

namespace {

// The classification as the console's rules make it, worked out from the sample's own rows:
// per vehicle the best valid time above zero outside the training heat, fastest first.
std::multimap<double, int> expectedClassification(int category)
{
    // The sample's rows are filtered to the open event and the given category, dropping the "T"
    // heat, times at or below zero and any status other than "Valido". emplace reports fresh as
    // false for a vehicle already seen, and then only the lower time is kept: 6.5 followed by 6.4
    // leaves 6.4.
    const SampleEvent& event = sampleEvent();
    std::map<int, double> best;
    for (const SampleResult& r : event.results) {
        if (r.event != event.openEvent || r.category != category || r.heat == "T" || r.time <= 0 || r.status != "Valido")
            continue;
        const auto [it, fresh] = best.emplace(r.vehicle, r.time);
        if (!fresh)
            it->second = qMin(it->second, r.time);
    }
    // A multimap keyed by time keeps every vehicle of a tie, and it iterates in ascending time, so
    // the first entry is the fastest.
    std::multimap<double, int> byTime;
    for (const auto& [vehicle, time] : best)
        byTime.emplace(time, vehicle);
    return byTime;
}

// Categories of the sample's championship whose three flags are all "N", sorted by name.
// classificationThroughTheDataModule walks dm.qryCateg in this same order, so it passes only if
// the screen query returns the categories sorted by name as well.
QStringList listedCategories()
{
    const SampleEvent& event = sampleEvent();
    QStringList names;
    for (const SampleCategory& c : event.categories) {
        if (c.championship == event.championship && c.lista == "N" && c.mataMata == "N" && c.sharkTank == "N")
            names << c.name;
    }
    names.sort();
    return names;
}

// If names repeat, the first match wins. -1 means no category has that name, and no real category
// code equals it.
int categoryCode(const QString& name)
{
    for (const SampleCategory& c : sampleEvent().categories) {
        if (c.name == name)
            return c.code;
    }
    return -1;
}

} // namespace

class TestConsoleSimSample : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

private Q_SLOTS:
    // Each test function gets a new TestDatabase with the sample loaded. A Failure from the load
    // becomes a test failure that carries its message.
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        db = std::make_unique<TestDatabase>();
        QVERIFY2(db->isValid(), qPrintable(db->errorString()));
        try {
            loadSampleEvent(db->database());
        } catch (const Failure& failure) {
            QFAIL(qPrintable(failure.message()));
        }
    }
    // Dropping db after each test lets the next init build and load a new database.
    void cleanup() { db.reset(); }

    void sampleHasWhatARaceDayNeeds();
    void classificationThroughTheDataModule();
    void photosReadBack_data();
    void photosReadBack();
    void loadingTwiceFails();
    void raceDayNamesSampleVehicles();
};

void TestConsoleSimSample::sampleHasWhatARaceDayNeeds()
{
    const SampleEvent& event = sampleEvent();
    // The sample needs enough vehicles and listed categories. At least one category must fail the
    // filter in listedCategories, so that the filter is exercised.
    QVERIFY(event.vehicles.size() >= 20);
    QVERIFY(listedCategories().size() >= 6);
    QVERIFY(listedCategories().size() < event.categories.size());

    // Word counts are capped at 3, so "ANA COSTA" counts as 2 and any name of three or more words
    // counts as 3. All three counts must occur among the drivers.
    QSet<int> wordCounts;
    for (const SampleVehicle& v : event.vehicles)
        wordCounts << int(qMin<qsizetype>(3, v.driver.split(' ').size()));
    QCOMPARE(wordCounts, (QSet<int>{1, 2, 3}));

    // The loaded tables must hold exactly the sample's vehicle and result rows.
    QSqlQuery query(db->database());
    QVERIFY(query.exec("select count(*) from veiculo"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), event.vehicles.size());
    QVERIFY(query.exec("select count(*) from RESULTADOS"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), event.results.size());
}

void TestConsoleSimSample::classificationThroughTheDataModule()
{
    // Settings::fromEnvironment reads the database name from this variable, so it has to be set
    // before the data module is built.
    qputenv("ZEV_DB_NAME", db->name().toUtf8());
    TDM dm(DataModuleProfile{}, Settings::fromEnvironment());
    dm.pointAt(QStringLiteral("127.0.0.1"));

    QCOMPARE(dm.qryEvento.integer("codigo"), sampleEvent().openEvent);
    const QStringList names = listedCategories();
    QCOMPARE(dm.qryCateg.rowCount(), names.size());

    bool sawTie = false;
    // names and dm.qryCateg advance together. The next() at the end of each pass moves to the next
    // category, and the classification rows are then expected to follow that category.
    for (const QString& name : names) {
        QCOMPARE(dm.qryCateg.text("CATEGORIA"), name);
        // Every listed category must have at least one classified vehicle.
        const auto expected = expectedClassification(categoryCode(name));
        QVERIFY2(!expected.empty(), qPrintable(name));
        QCOMPARE(dm.qryListaPilotos.rowCount(), int(expected.size()));

        // Equal times come in the server's order; compare the times and who ran them.
        QList<double> times;
        // The vehicles go into a set because the order within a tie is not fixed. The times stay a
        // list because their order is.
        QSet<int> vehicles;
        for (dm.qryListaPilotos.first(); !dm.qryListaPilotos.eof(); dm.qryListaPilotos.next()) {
            times << dm.qryListaPilotos.number("min");
            vehicles << dm.qryListaPilotos.integer("COD_VEICULO");
            // The chain keeps the vehicle row on the classification row.
            QCOMPARE(dm.qryDadosVeiculo.integer("CODIGO"), dm.qryListaPilotos.integer("COD_VEICULO"));
        }
        QList<double> expectedTimes;
        QSet<int> expectedVehicles;
        for (const auto& [time, vehicle] : expected) {
            expectedTimes << time;
            expectedVehicles << vehicle;
        }
        QCOMPARE(times, expectedTimes);
        QCOMPARE(vehicles, expectedVehicles);
        // Only a tie between the first two rows counts. Times 5.1, 5.1, 5.3 set sawTie, and 5.0,
        // 5.1, 5.1 do not.
        sawTie = sawTie || (times.size() > 1 && times[0] == times[1]);
        dm.qryCateg.next();
    }
    QVERIFY2(sawTie, "the sample should hold a tie at the top of a category");
}

void TestConsoleSimSample::photosReadBack_data()
{
    // Each row gives a query that selects a picture column and its file-name column, plus the
    // pixel size every picture of that kind must have.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QSize>("size");

    QTest::addRow("driver photos") << "select FOTO_PILOTO, NOME_ARQ_FOTO from VEICULO" << QSize(300, 270);
    QTest::addRow("car photos") << "select FOTO_CARRO, NOME_ARQ_FOTO_carro from VEICULO" << QSize(360, 240);
    QTest::addRow("event logo") << "select IMG_LOGO_EVENTO, ARQ_LOGO_EVENTO from evento" << QSize(200, 200);
}

void TestConsoleSimSample::photosReadBack()
{
    QFETCH(QString, sql);
    QFETCH(QSize, size);

    // The pictures are written into a temporary folder that is removed when it goes out of scope.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QSqlQuery query(db->database());
    QVERIFY(query.exec(sql));
    QSet<QString> types;
    int pictures = 0;
    while (query.next()) {
        QCOMPARE(query.isNull(0), query.isNull(1)); // a photo always has its file name
        if (query.isNull(0))
            continue;
        const QString name = query.value(1).toString();
        try {
            // The blob is written under its stored file name and then read back from disk. A
            // Failure from either step fails the row and names the file.
            const QImage image = loadPictureFile(writePictureFile(folder.path(), name, query.value(0).toByteArray()));
            QCOMPARE(image.size(), size);
        } catch (const Failure& failure) {
            QFAIL(qPrintable(name + ": " + failure.message()));
        }
        // The extension is the text after the last dot, lowercased, so "foto.JPG" gives "jpg".
        types << name.section('.', -1).toLower();
        ++pictures;
    }
    QVERIFY(pictures > 0);
    // When more than one picture is present, they must cover exactly BMP, JPEG and PNG. A single
    // picture, such as the event logo, only has to load at its size.
    if (pictures > 1)
        QCOMPARE(types, (QSet<QString>{"bmp", "jpg", "png"}));
}

void TestConsoleSimSample::loadingTwiceFails()
{
    // init has already loaded the sample into this database, so a second load must throw a
    // Failure.
    QVERIFY_THROWS_EXCEPTION(Failure, loadSampleEvent(db->database()));
}

// The sample race day pairs vehicles of this event, under their own numbers, names and cars.
void TestConsoleSimSample::raceDayNamesSampleVehicles()
{
    // The race-day script is read from the source tree, parsed, and must parse without errors.
    QFile file(TestDatabase::sourceDir() + "/tools/console-sim/race-day.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Script script = parseScript(QString::fromUtf8(file.readAll()));
    QVERIFY2(script.ok(), qPrintable(script.errors.join('\n')));

    int pairings = 0;
    for (const Step& step : script.steps) {
        QHash<QString, QString> block;
        // A split step's bytes and rest joined together restore the whole block. It is decoded as
        // Windows-1252 and split on '@' into "key:value" records. Only the text between the first
        // and second colon is kept as the value.
        for (const QString& record : decodeWindows1252(step.bytes + step.rest).split('@', Qt::SkipEmptyParts))
            block.insert(record.section(':', 0, 0), record.section(':', 1, 1));
        // Each lane's keys end in "A" or "B", and a block may pair one lane or both.
        for (const QString lane : {"A", "B"}) {
            if (!block.contains("cod_piloto" + lane))
                continue;
            const int code = block.value("cod_piloto" + lane).toInt();
            const auto vehicle = std::find_if(sampleEvent().vehicles.cbegin(), sampleEvent().vehicles.cend(),
                                              [code](const SampleVehicle& v) { return v.code == code; });
            QVERIFY2(vehicle != sampleEvent().vehicles.cend(), qPrintable(QString("no vehicle %1").arg(code)));
            QCOMPARE(block.value("num_piloto" + lane), vehicle->number);
            QCOMPARE(block.value("pil" + lane), vehicle->driver);
            QCOMPARE(block.value("apelido" + lane), vehicle->nickname);
            QCOMPARE(block.value("car" + lane), vehicle->car);
            // The block names the category, while the vehicle holds a code. An unknown name maps
            // to -1 and fails the comparison.
            QCOMPARE(categoryCode(block.value("cat" + lane)), vehicle->category);
            ++pairings;
        }
    }
    // At least eight lane pairings must be checked, so a script that names few vehicles fails.
    QVERIFY(pairings >= 8);
}

ZEV_TEST_MAIN(TestConsoleSimSample)
#include "test_console_sim_sample.moc"
