// zevctl: the pre-flight check against a private database holding a clean
// event, the sample race day and rows made to fail; the programs' status
// sockets with a fake state, a real run overlay and the tool itself.
#include "tools/zevctl/eventcheck.h"
#include "faceoff/faceoffprogram.h"
#include "core/text/failure.h"
#include "tests/support/onscreen.h"
#include "core/picture/picturefiles.h"
#include "tools/zevctl/pictures.h"
#include "tools/console-sim/sampleevent.h"
#include "tools/zevctl/screens.h"
#include "tools/zevctl/statusclient.h"
#include "core/shell/statusserver.h"
#include "tests/test_overlay_rig.h"
#include "tests/support/testdb.h"
#include "tests/testmain.h"
#include "assets/typeface.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zev;
using namespace zev::artwork;
using namespace zev::faceoff;
using namespace zev::overlay;
using namespace zev::picture;
using namespace zev::shell;
using namespace zev::text;
using namespace zev::ctl;

namespace {

// A picture written by ImageMagick, so that the loader meets another writer's files.
QByteArray magick(const QStringList &arguments)
{
    // An empty result means ImageMagick is not on the PATH; every caller treats empty bytes as "no
    // picture", so tests that need one can skip instead of running on nothing.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return {};
    QProcess process;
    process.start(convert, arguments);
    // A start failure, a wait past 20 seconds, a crash and a non-zero exit all give empty bytes,
    // so a partly written picture never reaches a test.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    // Each argument list ends in a "format:-" target, which makes convert write the encoded
    // picture to standard output.
    return process.readAllStandardOutput();
}

// A ring on white with white inside it: drawn transparent, the inside goes too.
QByteArray ringBitmap()
{
    // The outer disc has radius 50 (centre 60,60 to edge 60,10) and the inner white disc radius
    // 25. Corners and inner disc share one colour, so cutting the corner colour also cuts the
    // inner disc. TrueColor and bmp3 give a plain bitmap with no alpha of its own.
    return magick({"-size", "120x120", "xc:white", "-fill", "navy", "-draw", "circle 60,60 60,10", "-fill", "white",
                   "-draw", "circle 60,60 60,35", "-type", "TrueColor", "bmp3:-"});
}

QString subjectKey(const Subject &subject)
{
    // Builds the same text the data rows use for a subject, such as "vehicle 7", "category 2" or
    // "event", so a finding is matched by one string.
    switch (subject.kind) {
    case Subject::Vehicle:
        return QStringLiteral("vehicle %1").arg(subject.code);
    case Subject::Category:
        return QStringLiteral("category %1").arg(subject.code);
    // The event case leaves the switch and takes the shared return below.
    case Subject::Event:
        break;
    }
    return QStringLiteral("event");
}

// Returns the first finding whose check id and subject text both match. The pointer points into
// the report, so it is valid only while the report lives; nullptr means the check was not raised
// for that subject.
const Finding *findingOf(const Report &report, const QString &check, const QString &subject)
{
    for (const Finding &f : report.findings())
        if (QLatin1String(f.kind->id) == check && subjectKey(f.subject) == subject)
            return &f;
    return nullptr;
}

// A blob to store over the clean event: table, key and column.
struct Blob
{
    // The table and its key column pick the row, and key is that row's value; column is the blob
    // column written.
    QString table, keyColumn;
    int key = 0;
    QString column;
    // A data row with an empty table stores nothing; a set table with empty bytes means convert
    // was missing, and badRows skips on that.
    QByteArray bytes;
};

// One open event that every screen shows as it should: one category with a
// time, one vehicle with short texts, a photo, a car photo and a logo.
class CleanEvent
{
public:
    // Each step runs only while ok is still true, so ok ends true only if every seed statement and
    // every picture succeeded.
    CleanEvent()
    {
        // Organiser points at open event 1, which belongs to championship 1. Category 1 has all
        // three flags 'N', and vehicle 7 has one valid 6.5 result in heat '1', so the category has
        // a time. Each file name matches a blob stored below.
        const QStringList seed{
            "insert into ORGANIZADOR (COD_EVENTO_ABERTO) values (1)",
            "insert into campeonato (codigo, campeonato) values (1, 'Copa')",
            "insert into evento (codigo, cod_campeonato, evento, data, ARQ_LOGO_EVENTO) values (1, 1, 'Etapa 1', '2024-03-05', 'logo.png')",
            "insert into categoria values (1, 'Turbo', 1, 'N', 'N', 'N')",
            "insert into VEICULO (CODIGO, PLACA, PILOTO, APELIDO, VEICULO, EQUIPE, EMAIL, NOME_ARQ_FOTO, NOME_ARQ_FOTO_carro) "
            "values (7, '7', 'ANA LIMA', 'Aninha', 'Gol', 'Nitro', '@ana', 'ana.jpg', 'gol.png')",
            "insert into RESULTADOS (COD_EVENTO, COD_CATEGORIA, COD_VEICULO, BATERIA, tfinal, status) values (1, 1, 7, '1', 6.5, 'Valido')",
        };
        for (const QString &statement : seed)
            ok = ok && db.exec(statement);
        // The car photo is drawn with Qt, so it exists without ImageMagick.
        QImage car(160, 90, QImage::Format_RGB32);
        car.fill(QColor(20, 60, 30));
        // The driver photo and the logo come from convert. Without convert their bytes are empty
        // and ok turns false. The logo's xc:none background gives a PNG with real transparency.
        const QList<Blob> pictures{
            {"VEICULO", "CODIGO", 7, "FOTO_PILOTO", magick({"-size", "120x140", "gradient:#203050-#6080a0", "jpg:-"})},
            {"VEICULO", "CODIGO", 7, "FOTO_CARRO", onscreen::encoded(car, "PNG")},
            {"evento", "codigo", 1, "IMG_LOGO_EVENTO",
             magick({"-size", "100x100", "xc:none", "-fill", "navy", "-draw", "circle 50,50 50,5", "png:-"})},
        };
        for (const Blob &picture : pictures)
            ok = ok && !picture.bytes.isEmpty() && store(picture);
        // checkEvent is handed only host and port, so the private database's name goes by this
        // variable. It stays set after the object is gone.
        qputenv("ZEV_DB_NAME", db.name().toUtf8());
    }

    bool store(const Blob &blob) { return db.insertBlob(blob.table, blob.keyColumn, blob.key, blob.column, blob.bytes); }
    // A fixed loopback host; the discovery test passes an empty host instead, so this path sends
    // no discovery ping.
    Report check() { return checkEvent({.host = QStringLiteral("127.0.0.1"), .port = TestDatabase::port()}); }

    TestDatabase db;
    // db is declared before ok, so by the time this initializer runs db is already built.
    bool ok = db.isValid();
};

// Used only as the failure message, so a failing check prints the whole report.
QString describe(const Report &report)
{
    return report.toText();
}

// Leaves a socket file with nobody behind it, as a program that crashed does.
bool deadSocket(const QString &path)
{
    // Binding without listen or unlink leaves the path on disk with nothing accepting. A connect
    // to it is refused, as with a program that crashed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // qstrncpy always ends the copy with a terminator, so a path longer than sun_path is cut short
    // rather than overrunning it.
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    // Bind fails if the socket call failed or if the path already exists, so false means no stale
    // file was made.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // Only the descriptor is closed; the socket file stays until its temporary folder is removed.
    if (fd >= 0)
        ::close(fd);
    return bound;
}

QString zevctl()
{
    // The tool is looked for beside the test binary; tool() skips when it is not there.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zevctl");
}

} // namespace

// QFETCH and addColumn need these custom types registered with the meta-type system.
Q_DECLARE_METATYPE(Blob)
Q_DECLARE_METATYPE(zev::shell::ProgramProfile)

class TestZevctl : public QObject
{
    Q_OBJECT

    QTemporaryDir runtime;

private Q_SLOTS:
    void initTestCase()
    {
        // The status sockets of this suite live in a runtime folder of its own.
        QVERIFY(runtime.isValid());
        // Set before any StatusServer is created, so StatusServer::folder() holds only this
        // suite's sockets. Tests that expect exactly one answer rely on this.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        // Done once, before any test builds, measures or draws a label.
        ensureTypeface();
    }

    // Pre-flight checks; all but databaseUnreachable need the test database and skip without it.
    void cleanEventIsClean();
    void badRows_data();
    void badRows();
    void sampleEvent();
    void discovery_data();
    void discovery();
    void databaseUnreachable();

    // Label measuring and picture cutting, checked against real widgets; no database is needed.
    void textFitAgreesWithTheLabels_data();
    void textFitAgreesWithTheLabels();
    void transparentCutAgreesWithThePicture();
    void keyColour_data();
    void keyColour();

    // Status socket tests. The later ones start real programs on loopback.
    void statusAnswer();
    void statusAnswerIsBounded();
    void statusOfSilentSockets();
    void statusFlood();
    void statusOfARunOverlay();
    void statusOfEachProgram_data();
    void statusOfEachProgram();
    void tool_data();
    void tool();
};

void TestZevctl::cleanEventIsClean()
{
    if (!TestDatabase::available())
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    CleanEvent event;
    QVERIFY2(event.ok, qPrintable(event.db.errorString()));
    const Report report = event.check();
    // Clean means no finding at all, not even a note, with exit code 0 and the one seeded category
    // in the JSON.
    QVERIFY2(report.findings().isEmpty(), qPrintable(describe(report)));
    QCOMPARE(report.exitCode(), 0);
    QCOMPARE(report.toJson().value("categories").toArray().size(), 1);
}

void TestZevctl::badRows_data()
{
    // Each row changes the clean event in one way and names the single finding expected from it.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<Blob>("blob");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("subject");
    // The rows show the mapping: an error gives 2, a warning 1, and a note alone 0.
    QTest::addColumn<int>("exitCode");

    // Replaces vehicle 7's driver photo while its file name stays "ana.jpg".
    const auto photo = [](const QByteArray &bytes) { return Blob{"VEICULO", "CODIGO", 7, "FOTO_PILOTO", bytes}; };
    // Changes only the file name, so the stored JPEG bytes are judged under the new name.
    const auto rename = [](const char *name) {
        return QStringList{QStringLiteral("update VEICULO set NOME_ARQ_FOTO='%1' where CODIGO=7").arg(QLatin1String(name))};
    };

    // The bytes are only a short text under a .jpg name, so no decoder can read them.
    QTest::addRow("photo that does not decode") << QStringList() << photo("GIF89a, but not a JPEG") << "picture-broken"
                                                << "error" << "vehicle 7" << 2;
    // Valid JPEG bytes under a .gif name: the error comes from the name's kind alone.
    QTest::addRow("photo of a kind no screen reads") << rename("ana.gif") << Blob() << "picture-kind" << "error" << "vehicle 7" << 2;
    // A name that climbs out of the photo folder cannot be written where it belongs.
    QTest::addRow("file name with ..") << rename("../ana.jpg") << Blob() << "picture-unwritable" << "error" << "vehicle 7" << 2;
    // With no organiser row there is no open event, so the finding is on the event as a whole.
    QTest::addRow("no open event") << QStringList{"delete from ORGANIZADOR"} << Blob() << "organiser-missing" << "error"
                                   << "event" << 2;
    QTest::addRow("name too long for its label")
        << QStringList{"update VEICULO set PILOTO='MAXIMILIANO DE ALBUQUERQUE', APELIDO='Maximilianinho' where CODIGO=7"}
        << Blob() << "text-cut" << "warning" << "vehicle 7" << 1;
    QTest::addRow("vehicle line past its cell")
        << QStringList{"update VEICULO set VEICULO='Chevrolet Opala Diplomata 4.1 Turbo' where CODIGO=7"} << Blob()
        << "text-overflow" << "warning" << "vehicle 7" << 1;
    // The photo is a patch of a colour the check reads as key colour on a plain background.
    QTest::addRow("photo with a key-coloured area")
        << QStringList()
        << photo(magick({"-size", "200x200", "xc:#305080", "-fill", "#f010e8", "-draw", "rectangle 40,60 160,180", "jpg:-"}))
        << "key-colour" << "warning" << "vehicle 7" << 1;
    // The ring bitmap as the event logo is a warning; the same ring as a driver photo, in the next
    // row, is only a note, with exit code 0.
    QTest::addRow("bitmap logo whose background colour is also inside it")
        << QStringList{"update evento set ARQ_LOGO_EVENTO='logo.bmp' where codigo=1"}
        << Blob{"evento", "codigo", 1, "IMG_LOGO_EVENTO", ringBitmap()} << "transparent-inside" << "warning" << "event" << 1;
    QTest::addRow("bitmap photo whose background colour is also inside it")
        << rename("ana.bmp") << photo(ringBitmap()) << "transparent-inside-unused" << "note" << "vehicle 7" << 0;
    // Category 2 has no results, so nothing of it would show with a time.
    QTest::addRow("category without times") << QStringList{"insert into categoria values (2, 'Street', 1, 'N', 'N', 'N')"}
                                            << Blob() << "category-without-times" << "warning" << "category 2" << 1;
    // Vehicle 8 reuses vehicle 7's file name but stores different bytes, and the finding is
    // reported on vehicle 8.
    QTest::addRow("two vehicles, one file name, two photos")
        << QStringList{"insert into VEICULO (CODIGO, PLACA, PILOTO, NOME_ARQ_FOTO) values (8, '8', 'BIA', 'ana.jpg')"}
        << Blob{"VEICULO", "CODIGO", 8, "FOTO_PILOTO", magick({"-size", "60x60", "xc:#406040", "jpg:-"})}
        << "picture-name-shared" << "warning" << "vehicle 8" << 1;
    QTest::addRow("lone ampersand") << QStringList{"update VEICULO set EQUIPE='Pai & Filho' where CODIGO=7"} << Blob()
                                    << "ampersand" << "warning" << "vehicle 7" << 1;
    // A letter outside what the feed carries, in the driver's name.
    QTest::addRow("letters the feed cannot carry") << QStringList{"update VEICULO set PILOTO='ANA ŁUKASZ' where CODIGO=7"}
                                                   << Blob() << "feed-characters" << "warning" << "vehicle 7" << 1;
}

void TestZevctl::badRows()
{
    QFETCH(QStringList, statements);
    QFETCH(Blob, blob);
    QFETCH(QString, check);
    QFETCH(QString, severity);
    QFETCH(QString, subject);
    QFETCH(int, exitCode);
    // The skip checks come after the fetches, so every row reports its own skip.
    if (!TestDatabase::available())
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    // A set table with empty bytes is a row whose picture needed convert.
    if (!blob.table.isEmpty() && blob.bytes.isEmpty())
        QSKIP("ImageMagick's convert is not installed");

    CleanEvent event;
    QVERIFY2(event.ok, qPrintable(event.db.errorString()));
    // Extra statements run after the seed and before the blob, on the same private database.
    for (const QString &statement : statements)
        QVERIFY2(event.db.exec(statement), qPrintable(event.db.errorString()));
    if (!blob.table.isEmpty())
        QVERIFY2(event.store(blob), qPrintable(event.db.errorString()));

    const Report report = event.check();
    // Only the named finding is looked up; other findings may exist, but they count in the exit
    // code compared below.
    const Finding *finding = findingOf(report, check, subject);
    QVERIFY2(finding, qPrintable(describe(report)));
    QCOMPARE(severityName(finding->kind->severity), severity);
    QCOMPARE(report.exitCode(), exitCode);
    // The crew finds the vehicle by its code, number and driver, and the change to make.
    QVERIFY(report.toText().contains(finding->subject.text() + QStringLiteral(": ") + finding->message));
    QVERIFY(report.toText().contains(QLatin1String(finding->kind->change)));
}

void TestZevctl::sampleEvent()
{
    if (!TestDatabase::available())
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    TestDatabase db;
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    try {
        // A Failure from loading is turned into a test failure with its message.
        sim::loadSampleEvent(db.database());
    } catch (const Failure &failure) {
        QFAIL(qPrintable(failure.message()));
    }
    qputenv("ZEV_DB_NAME", db.name().toUtf8());
    const Report report = checkEvent({.host = QStringLiteral("127.0.0.1"), .port = TestDatabase::port()});

    // Every photo of the sample loads on every screen.
    QVERIFY2(report.count(Severity::Error) == 0, qPrintable(describe(report)));
    const sim::SampleEvent &sample = sim::sampleEvent();
    QSet<int> withoutPhoto, noted;
    // Set equality: each vehicle without a photo file gets a no-photo finding, and no other
    // vehicle does.
    for (const sim::SampleVehicle &v : sample.vehicles)
        if (v.photoFile.isEmpty())
            withoutPhoto << v.code;
    for (const Finding &f : report.findings())
        if (QLatin1String(f.kind->id) == QLatin1String("no-photo"))
            noted << f.subject.code;
    QCOMPARE(noted, withoutPhoto);

    // Vehicles with a valid time per listed category, from the sample's own results.
    QHash<QString, int> expected;
    for (const sim::SampleCategory &c : sample.categories) {
        // Only categories of the sample's championship with all three flags 'N' are listed, so
        // only those are expected.
        if (c.championship != sample.championship || c.lista != "N" || c.mataMata != "N" || c.sharkTank != "N")
            continue;
        QSet<int> timed;
        // Counted from the open event only. A heat of "T", a time of zero or less, or a status
        // other than "Valido" does not count. A set counts a vehicle with several heats once.
        for (const sim::SampleResult &r : sample.results)
            if (r.event == sample.openEvent && r.category == c.code && r.heat != "T" && r.time > 0 && r.status == "Valido")
                timed << r.vehicle;
        expected.insert(c.name, int(timed.size()));
    }
    QHash<QString, int> counted;
    for (const QJsonValue &c : report.toJson().value("categories").toArray())
        counted.insert(c[QLatin1String("name")].toString(), c[QLatin1String("vehiclesWithTime")].toInt());
    // Compared as hashes, so category order does not matter, but a category missing or extra on
    // either side fails.
    QCOMPARE(counted, expected);
}

void TestZevctl::discovery_data()
{
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<bool>("found");
    // The fake console replies with this address, which the check should then use as its host.
    QTest::addRow("the console answers") << QList<QByteArray>{"127.0.0.1"} << true;
    QTest::addRow("nobody answers") << QList<QByteArray>{} << false;
}

void TestZevctl::discovery()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(bool, found);
    if (!TestDatabase::available())
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    CleanEvent event;
    QVERIFY2(event.ok, qPrintable(event.db.errorString()));
    // The fake console runs on its own thread, so it can answer while checkEvent blocks this one.
    ThreadedConsole console;
    QVERIFY(console.start());
    console.setAnswers(answers);
    // Discovery is pointed at the fake console's port on loopback and waits 100 ms for a reply.
    qputenv("ZEV_DISCOVERY_ADDRESS", "127.0.0.1");
    qputenv("ZEV_DISCOVERY_PORT", QByteArray::number(console.discoveryPort()));
    qputenv("ZEV_DISCOVERY_WAIT_MS", "100");

    // An empty host makes the check look for the console instead of using a given one.
    const Report report = checkEvent({.host = {}, .port = TestDatabase::port()});
    // Exactly one ping, whether or not a reply comes.
    QCOMPARE(console.pings(), 1);
    QCOMPARE(findingOf(report, "console-not-found", "event") != nullptr, !found);
    // The event is clean, so a found console gives 0 and a missing one gives error exit 2.
    QCOMPARE(report.exitCode(), found ? 0 : 2);
    const QJsonObject reached = report.toJson().value("console").toObject();
    QCOMPARE(reached.value("host").toString(), found ? QStringLiteral("127.0.0.1") : QString());
    QCOMPARE(reached.value("discovered").toBool(), found);
}

// The console answers, its database does not: the report says so and stops there.
void TestZevctl::databaseUnreachable()
{
    QTcpServer closed; // a loopback port that surely has no server behind it once closed
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    // Closed at once, so the port is free and a connect to it is refused.
    closed.close();
    const Report report = checkEvent({.host = QStringLiteral("127.0.0.1"), .port = port});
    QVERIFY2(findingOf(report, "database-unreachable", "event"), qPrintable(describe(report)));
    // A single finding: no event checks run without the database.
    QCOMPARE(report.findings().size(), 1);
    QCOMPARE(report.exitCode(), 2);
}

void TestZevctl::textFitAgreesWithTheLabels_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // Whether the text is lost, as the real widget is checked to agree below.
    QTest::addColumn<bool>("lost"); // cut, or past its cell for a label of automatic size

    // The B label is right-aligned, so a long name spills to the left; the real-widget check below
    // grows its box only on that side.
    QTest::addRow("short name") << "tempos-tv" << "lblPilotoA" << "ANA LIMA (Aninha)" << false;
    QTest::addRow("long name") << "tempos-tv" << "lblPilotoA" << "MAXIMILIANO ALBUQUERQUE (Maximilianinho)" << true;
    QTest::addRow("long name, right-aligned") << "tempos-tv" << "lblPilotoB" << "MAXIMILIANO ALBUQUERQUE (Maximilianinho)" << true;
    QTest::addRow("name in a bar cell") << "tempos-tv-v3" << "lblPilotoA" << "RODRIGO ALVES (Digão)" << false;
    QTest::addRow("long name in a bar cell") << "tempos-tv-v3" << "lblPilotoA" << "MAXIMILIANO ALBUQUERQUE (Maximilianinho)" << true;
    // On the card the name wraps: two lines fit in the label and three do not.
    QTest::addRow("card name on two lines") << "tela-lista" << "lblNomeA" << "MAXIMILIANO ALBUQUERQUE" << false;
    QTest::addRow("card name on three lines") << "tela-lista" << "lblNomeA" << "MAXIMILIANO ALBUQUERQUE (Maximilianinho)" << true;
    QTest::addRow("vehicle in its cell") << "tempos-tv" << "lblVeiculoA" << "#7 | Gol" << false;
    QTest::addRow("vehicle past its cell") << "tempos-tv" << "lblVeiculoA" << "#7 | Chevrolet Opala Diplomata" << true;
    QTest::addRow("corner text on the card") << "tela-lista" << "Label1" << "@ana.lima" << false;
    QTest::addRow("corner text past the card") << "tela-lista" << "Label1" << "@maximiliano.albuquerque.oficial.racing.team.brasil" << true;
}

// The measure against the label itself: grown by a margin, a label draws
// outside its box only what its real box loses; a label of automatic size
// takes its width and is compared with its cell.
void TestZevctl::textFitAgreesWithTheLabels()
{
    QFETCH(QString, program);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, lost);

    // Looks the label up in the named program's form; a null result means the program or label is
    // not there.
    const auto control = screenControl(qPrintable(program), qPrintable(label));
    QVERIFY(control);
    const TextFit fit = fitText(*control, text);
    // fitText gives amounts lost; any positive amount, cut or past the cell, counts as lost.
    QCOMPARE(fit.cut > 0 || fit.pastCell > 0, lost);

    // The same row is built on a large panel and its real drawing is checked against fitText's
    // answer.
    QWidget panel;
    panel.resize(2000, 1000);
    ControlRow row = *control->row;
    // The copy gets no parent, so buildForm puts it straight on the test panel.
    row.parent = nullptr;
    buildForm(&panel, std::span<const ControlRow>(&row, 1));
    auto *widget = panel.findChild<Label *>(label);
    widget->setText(text);
    // An auto-size label grows to its text, so only where its right edge ends tells whether it is
    // lost.
    if (row.autoSize) {
        // Only the run overlay's lane lines have a cell; elsewhere the panel's edge counts.
        const int edge = label == QLatin1String("lblVeiculoA") ? 175 : control->panel.width() - 1;
        QCOMPARE(widget->geometry().right() > edge, lost);
        return;
    }
    // Wider, a wrapped text would wrap anew: it only gets more lines.
    const QRect box = widget->geometry();
    // The box grows by 400 on each side text can spill into. Left-aligned text spills right and
    // right-aligned text spills left, so only that side grows; centred text grows both sides, and
    // all grow 400 downward.
    const int margin = 400;
    const int left = row.wrap || row.align == Align::Left ? 0 : margin;
    const int right = row.wrap || row.align == Align::Right ? 0 : margin;
    widget->setGeometry(box.adjusted(-left, 0, right, margin));
    // Rendered into a transparent image, so only painted pixels have alpha.
    QImage grown(widget->size(), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    widget->render(&grown, QPoint(), QRegion(), QWidget::RenderFlags());
    // The original box in the grown widget's coordinates. A centred label moved 400 left puts it
    // at x = 400; a left-aligned one leaves it at 0.
    const QRect inside = box.translated(-widget->geometry().topLeft());
    // Glyph tails up to one descent below the box are allowed, so a fitting text with low letters
    // is not counted as lost.
    const int descent = QFontMetrics(widget->font()).descent();
    bool outside = false;
    for (int y = 0; y < grown.height(); ++y)
        for (int x = 0; x < grown.width(); ++x)
            if (qAlpha(grown.pixel(x, y)) >= 128 && !inside.adjusted(0, 0, 0, descent).contains(x, y))
                outside = true;
    QCOMPARE(outside, lost);
}

void TestZevctl::transparentCutAgreesWithThePicture()
{
    const QByteArray bytes = ringBitmap();
    if (bytes.isEmpty())
        QSKIP("ImageMagick's convert is not installed");
    // Decoded as a bitmap, so the transparent cut applies to it.
    const QImage ring = decodePicture(bytes, QStringLiteral("bmp"));
    const TransparentCut cut = transparentCut(ring);
    // border counts the background pixels joined to the edge; inside counts the same colour
    // enclosed by the ring.
    QVERIFY(cut.border > 0);
    QVERIFY(cut.inside > 0);

    // The picture control drawn transparent removes exactly those pixels.
    Picture picture;
    // Transparency is switched on before the picture is set.
    picture.setTransparent(true);
    picture.setPicture(ring);
    qint64 removed = 0;
    const QImage drawn = picture.picture();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            removed += qAlpha(drawn.pixel(x, y)) == 0;
    // The control and transparentCut must agree to the pixel.
    QCOMPARE(removed, cut.border + cut.inside);
    // The inner disc, of radius 25: about pi * 25 * 25 pixels.
    QVERIFY2(cut.inside > 1700 && cut.inside < 2100, qPrintable(QString::number(cut.inside)));

    // Other kinds, and a bitmap with its own alpha, keep every pixel.
    const QImage asPng = decodePicture(onscreen::encoded(ring, "PNG"), QStringLiteral("png"));
    const QImage withAlpha = ring.convertToFormat(QImage::Format_ARGB32);
    for (const QImage &kept : {asPng, withAlpha}) {
        QCOMPARE(transparentCut(kept).border + transparentCut(kept).inside, 0);
        picture.setPicture(kept);
        // Pixel (0,119), the bottom-left corner, is white background: it must stay opaque, unless
        // the picture has no alpha channel at all.
        QVERIFY(!picture.picture().hasAlphaChannel() || qAlpha(picture.picture().pixel(0, 119)) == 255);
    }
}

void TestZevctl::keyColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("keyed");
    QTest::addRow("the key colour") << QColor(255, 0, 255) << true;
    QTest::addRow("magenta logo") << QColor(230, 30, 210) << true;
    QTest::addRow("dark magenta") << QColor(139, 0, 139) << true;
    QTest::addRow("hot pink shirt") << QColor(255, 105, 180) << false;
    QTest::addRow("violet") << QColor(128, 0, 255) << false;
    QTest::addRow("red") << QColor(220, 0, 30) << false;
    QTest::addRow("pale pink") << QColor(255, 200, 255) << false;
    QTest::addRow("grey") << QColor(128, 128, 128) << false;
}

void TestZevctl::keyColour()
{
    QFETCH(QColor, colour);
    QFETCH(bool, keyed);
    // A dark blue frame with a 20 by 10 patch, so a keyed colour gives 20 × 10 = 200 pixels and
    // the dark blue around it gives none.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QImage patch(20, 10, QImage::Format_RGB32);
    patch.fill(colour);
    QPainter(&image).drawImage(10, 10, patch);
    QCOMPARE(keyColourPixels(image, false), keyed ? 200 : 0);
    // Drawn transparent on a background of that colour, none of it is left to key.
    image.fill(colour);
    QCOMPARE(keyColourPixels(image, true), 0);
}

void TestZevctl::statusAnswer()
{
    // A password for the test, to see that it is masked wherever it turns up.
    const QString password = QStringLiteral("pit-lane-secret-7");
    int asked = 0;
    // The callback counts its calls, so the test sees how often the state was read.
    StatusServer server(QStringLiteral("tempos-tv"), password, [&] {
        ++asked;
        StatusSnapshot s;
        s.consoleHost = QStringLiteral("console-pc");
        s.consoleConnected = true;
        s.connectedForMs = 65000;
        s.records = 1234;
        s.lastRecordAgeMs = 400;
        // The password turns up inside the error text and, below, inside a diagnostics line.
        s.databaseError = QStringLiteral("Access denied (using password %1)").arg(password);
        s.onAir = {QStringLiteral("pnlClass")};
        s.timers = {QStringLiteral("tmrIntervalo"), QStringLiteral("tmrResult")};
        s.diagnostics = {{QStringLiteral("mLog"), {QStringLiteral("12:00:01: Ping"), QStringLiteral("password=") + password}}};
        return s;
    });
    QVERIFY2(server.listen(), qPrintable(server.errorString()));
    // The socket name is the program name and a dash, inside the status folder.
    QVERIFY(server.socketPath().startsWith(StatusServer::folder() + QStringLiteral("/tempos-tv-")));
    // Neither the folder nor the socket may grant any group or other permission bit.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(StatusServer::folder()).permissions() & others, QFile::Permissions());
    QCOMPARE(QFileInfo(server.socketPath()).permissions() & others, QFile::Permissions());

    // The runtime folder is this suite's own, so the one server here gives exactly one answer.
    const QList<ProgramAnswer> answers = askPrograms(StatusServer::folder(), 1000);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].state, ProgramAnswer::Answered);
    const QJsonObject s = answers[0].status;
    QCOMPARE(s["program"].toString(), QStringLiteral("tempos-tv"));
    QCOMPARE(s["pid"].toInteger(), QCoreApplication::applicationPid());
    QCOMPARE(s["console"][QLatin1String("host")].toString(), QStringLiteral("console-pc"));
    QCOMPARE(s["console"][QLatin1String("connectedForMs")].toInteger(), 65000);
    QCOMPARE(s["feed"][QLatin1String("records")].toInteger(), 1234);
    QCOMPARE(s["feed"][QLatin1String("lastRecordAgeMs")].toInteger(), 400);
    // Unreachable because the snapshot carries a database error.
    QCOMPARE(s["database"][QLatin1String("reachable")].toBool(), false);
    QCOMPARE(s["onAir"].toArray().first().toString(), QStringLiteral("pnlClass"));
    QCOMPARE(s["timers"].toArray().size(), 2);
    QCOMPARE(s["diagnostics"][QLatin1String("mLog")].toArray().first().toString(), QStringLiteral("12:00:01: Ping"));
    QCOMPARE(asked, 1);
    // The password never leaves the program, wherever it turns up.
    const QByteArray raw = QJsonDocument(s).toJson();
    QVERIFY(!raw.contains(password.toUtf8()));
    QVERIFY(raw.contains("password=***"));

    const QString table = statusTable(answers, 3);
    // 65000 ms reads as "1m 05s" and 400 ms as "0.4 s".
    QVERIFY2(table.contains(QStringLiteral("console-pc, 1m 05s")), qPrintable(table));
    QVERIFY2(table.contains(QStringLiteral("1234 records, last 0.4 s ago")), qPrintable(table));
    QVERIFY2(table.contains(QStringLiteral("12:00:01: Ping")), qPrintable(table));
}

// Whatever the program hands over, an answer stays small and whole.
void TestZevctl::statusAnswerIsBounded()
{
    StatusServer server(QStringLiteral("class-tv"), QString(), [] {
        StatusSnapshot s;
        QStringList flood;
        // 2000 lines of about 5000 characters, some 10 MB, and 20000 timers: far past any bound.
        for (int i = 0; i < 2000; ++i)
            flood << QStringLiteral("%1 ").arg(i) + QString(5000, QLatin1Char('x'));
        s.diagnostics = {{QStringLiteral("Memo1"), flood}};
        s.timers = QStringList(20000, QStringLiteral("tmrResult"));
        return s;
    });
    QVERIFY(server.listen());
    QLocalSocket client;
    // The client sends nothing; it is waiting for the server to answer and close.
    client.connectToServer(server.socketPath());
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    const QByteArray answer = client.readAll();
    // The answer must be within the limit, parse as one JSON object and say it was cut.
    QVERIFY(answer.size() <= StatusServer::kMaxAnswerBytes);
    const QJsonObject s = QJsonDocument::fromJson(answer).object();
    QCOMPARE(s["program"].toString(), QStringLiteral("class-tv"));
    QCOMPARE(s["truncated"].toBool(), true);
}

void TestZevctl::statusOfSilentSockets()
{
    QTemporaryDir folder;
    // A socket file with nothing behind it, as a program that crashed leaves.
    QVERIFY(deadSocket(folder.filePath(QStringLiteral("tela-lista-4242"))));
    // A program whose window thread is held (discovery, a database wait): the
    // socket takes the connection, but no answer comes.
    QLocalServer held;
    // This server listens but never accepts or reads, so the connection is taken and no answer
    // comes.
    QVERIFY(held.listen(folder.filePath(QStringLiteral("class-tv-4343"))));

    // Waits at most 300 ms per socket before calling one busy.
    const QList<ProgramAnswer> answers = askPrograms(folder.path(), 300);
    QCOMPARE(answers.size(), 2);
    // Answers come sorted by socket name, so class-tv is before tela-lista.
    QCOMPARE(answers[0].socket, QStringLiteral("class-tv-4343"));
    QCOMPARE(answers[0].state, ProgramAnswer::Busy);
    QCOMPARE(answers[1].socket, QStringLiteral("tela-lista-4242"));
    QCOMPARE(answers[1].state, ProgramAnswer::NotRunning);
    const QString table = statusTable(answers, 3);
    // The table shows the program name padded to a column, the number after the last dash, and the
    // state.
    QVERIFY2(table.contains(QStringLiteral("tela-lista  4242  not running")), qPrintable(table));
    QVERIFY2(table.contains(QStringLiteral("class-tv    4343  busy")), qPrintable(table));
}

// Many clients at once: each is answered or let go, none is left hanging,
// the state is read once for the burst, and the next client is answered.
void TestZevctl::statusFlood()
{
    int asked = 0;
    StatusServer server(QStringLiteral("tela-lista"), QString(), [&] {
        ++asked;
        return StatusSnapshot{};
    });
    QVERIFY(server.listen());
    // 40 clients connect at once.
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < 40; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(server.socketPath());
    }
    // Up to 5 seconds for every client to be closed, answered or not; one still connected fails
    // the test.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.begin(), clients.end(),
                                         [](const auto &c) { return c->state() == QLocalSocket::UnconnectedState; }),
                             5000);
    int answered = 0;
    for (const auto &client : clients)
        answered += !client->readAll().isEmpty();
    // Clients let go read nothing, and at least the server's client limit must be answered.
    QVERIFY(answered >= StatusServer::kMaxClients);
    // The state may be read at most twice for the whole burst of 40 clients.
    QVERIFY(asked <= 2);
    // After the burst, a new client gets a full answer.
    QCOMPARE(askPrograms(StatusServer::folder(), 1000).constFirst().state, ProgramAnswer::Answered);
}

// A program on loopback started as its entry point starts it, status socket
// included; the tests drive its link.
struct StatusRig
{
    // Members are destroyed in reverse order, so the program goes before the photos folder, the
    // console and the database it uses.
    TestDatabase db;
    ThreadedConsole console;
    QTemporaryDir photos;
    std::unique_ptr<Program> program;

    explicit StatusRig(const ProgramProfile &profile)
    {
        // Statement results are not checked here; each test checks the program's state instead.
        for (const QString &statement : openEventSeed())
            db.exec(statement);
        console.start();
        // The console answers discovery with loopback, as tests expect in the console host field.
        console.setAnswers({"127.0.0.1"});
        // Test options for a screen, with the status socket turned on.
        StartOptions options = kScreenInTest;
        options.statusServer = true;
        program = startProgram(profile, loopbackSettings(console, db.name(), photos.path(), {30, 600000}), options);
    }

    static QJsonObject ask()
    {
        // Anything other than exactly one answer gives an empty object, so each later key check
        // fails.
        const QList<ProgramAnswer> answers = askPrograms(StatusServer::folder(), 1000);
        return answers.size() == 1 ? answers[0].status : QJsonObject();
    }
};

// A real run overlay: its link, feed records, database, panel, timers and
// views, before and after the console drops the feed.
void TestZevctl::statusOfARunOverlay()
{
    if (!TestDatabase::available())
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    StatusRig rig(overlayProgram(QStringLiteral("tempos-tv"), temposTvVariant()));
    MainWindow &window = rig.program->window();
    // The link's timer handler is run at once instead of waiting for its timer.
    window.link.TimerErroTimer();
    QTRY_COMPARE(rig.console.clientCount(), 1);
    rig.console.send("Nova:@");
    // Waits until the record shows in Memo1, so the feed count below is already updated.
    QTRY_VERIFY(window.views.Memo1->lines().join('\n').contains("Nova:"));

    QTest::qWait(2 * StatusServer::kSnapshotReuseMs); // no answer shared with an earlier client
    QJsonObject s = StatusRig::ask();
    QCOMPARE(s["console"][QLatin1String("connected")].toBool(), true);
    QCOMPARE(s["console"][QLatin1String("host")].toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(s["feed"][QLatin1String("records")].toInteger(), 2); // "Nova:" and the empty one after its "@"
    QVERIFY(s["feed"][QLatin1String("lastRecordAgeMs")].toInteger() < 60000);
    QCOMPARE(s["database"][QLatin1String("reachable")].toBool(), true);
    // Only pnlTempos is on air while the feed runs.
    QCOMPARE(s["onAir"].toArray(), QJsonArray{"pnlTempos"});
    const QJsonArray log = s["diagnostics"][QLatin1String("mLog")].toArray();
    QVERIFY(std::any_of(log.begin(), log.end(), [](const QJsonValue &line) { return line.toString().endsWith(": Ping"); }));
    QVERIFY(QJsonDocument(s["diagnostics"][QLatin1String("Memo1")].toArray()).toJson().contains("Nova:"));
    // With the link up TimerErro is not running; after the drop it is.
    QVERIFY(!s["timers"].toArray().contains("TimerErro"));
    QVERIFY(s["timers"].toArray().contains("tmrIntervalo")); // the record restarted the idle countdown

    rig.console.closeAll();
    // Waits until the program's own socket has seen the drop before asking again.
    QTRY_COMPARE(window.link.S_Cliente.state(), QAbstractSocket::UnconnectedState);
    QTest::qWait(2 * StatusServer::kSnapshotReuseMs); // no answer shared with an earlier client
    s = StatusRig::ask();
    QCOMPARE(s["console"][QLatin1String("connected")].toBool(), false);
    // With the link down the connected time reads 0.
    QCOMPARE(s["console"][QLatin1String("connectedForMs")].toInteger(), 0);
    QVERIFY(s["timers"].toArray().contains("TimerErro"));
}

// Each program answers on its own socket under its name, and names the
// panels of its profile that its creation handler left on air.
void TestZevctl::statusOfEachProgram_data()
{
    QTest::addColumn<ProgramProfile>("profile");
    QTest::addColumn<QJsonArray>("onAir");
    // Each data tag is the program's name; the test uses it as the expected name and socket
    // prefix.
    QTest::addRow("tempos-tv") << overlayProgram("tempos-tv", temposTvVariant()) << QJsonArray{"pnlTempos"};
    QTest::addRow("tempos-tv-v3") << overlayProgram("tempos-tv-v3", temposTvV3Variant()) << QJsonArray{"pnlTempos"};
    QTest::addRow("class-tv") << overlayProgram("class-tv", classTvVariant()) << QJsonArray{"pnlClass"};
    // tela-lista leaves no panel on air.
    QTest::addRow("tela-lista") << telaListaProgram() << QJsonArray{};
}

void TestZevctl::statusOfEachProgram()
{
    if (!TestDatabase::available())
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    QFETCH(ProgramProfile, profile);
    StatusRig rig(profile);
    // The data tag is taken as the program name, so each row must be named after its program.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(rig.program->statusServer()->socketPath().startsWith(StatusServer::folder() + '/' + name + '-'));
    const QJsonObject s = StatusRig::ask();
    QCOMPARE(s["program"].toString(), name);
    QCOMPARE(s["pid"].toInteger(), QCoreApplication::applicationPid());
    QCOMPARE(s["console"][QLatin1String("host")].toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(s["database"][QLatin1String("reachable")].toBool(), true);
    QTEST(s["onAir"].toArray(), "onAir");
    // The last log line is a Ping.
    QVERIFY(s["diagnostics"][QLatin1String("mLog")].toArray().last().toString().endsWith(": Ping"));
}

void TestZevctl::tool_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // The third column is text the output must contain; an empty text matches any output.
    QTest::addRow("help") << QStringList{"--help"} << 0 << "status";
    QTest::addRow("check's help") << QStringList{"check", "--help"} << 0 << "--json";
    QTest::addRow("status's help") << QStringList{"status", "--help"} << 0 << "--watch";
    // Usage errors, an unknown command or a port that is not a number, exit with 64.
    QTest::addRow("no such command") << QStringList{"launch"} << 64 << "";
    QTest::addRow("bad port") << QStringList{"check", "--port", "none"} << 64 << "";
    // status finds the server this test starts in its own process.
    QTest::addRow("status") << QStringList{"status"} << 0 << "tempos-tv-v3";
    // The clean event plus a category without times gives one warning, so exit code 1.
    QTest::addRow("check as data") << QStringList{"check", "--host", "127.0.0.1", "--json"} << 1 << "\"exitCode\": 1";
}

// The tool as the crew runs it; the suite's own status server answers it meanwhile.
void TestZevctl::tool()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    if (!QFileInfo::exists(zevctl()))
        QSKIP("zevctl is not built");
    // A database is set up only for the check rows; help, usage and status rows need none.
    std::unique_ptr<CleanEvent> event;
    if (arguments.contains("--json")) {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        event = std::make_unique<CleanEvent>();
        QVERIFY(event->ok);
        QVERIFY(event->db.exec("insert into categoria values (2, 'Street', 1, 'N', 'N', 'N')"));
        // The private database's port goes on the command line, after the row's own arguments.
        arguments << "--port" << QString::number(TestDatabase::port());
    }
    // Answers the tool's status command from inside the test process.
    StatusServer server(QStringLiteral("tempos-tv-v3"), QString(), [] { return StatusSnapshot{}; });
    QVERIFY(server.listen());

    QProcess process;
    process.start(zevctl(), arguments);
    // Waiting with QTRY keeps this thread's event loop running, so the in-process server can
    // answer while the tool runs; a blocking wait would leave the status row busy.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY2(out.contains(says), qPrintable(out));
    if (arguments.contains("--json")) {
        const QJsonObject report = QJsonDocument::fromJson(out.toUtf8()).object();
        // The first finding in the JSON is the added category, code 2.
        QCOMPARE(report["findings"].toArray().first()["check"].toString(), QStringLiteral("category-without-times"));
        QCOMPARE(report["findings"].toArray().first()["subject"][QLatin1String("code")].toInt(), 2);
    }
}

ZEV_TEST_MAIN(TestZevctl)
#include "test_zevctl.moc"
