// The lane panels: line composition, the clearing with photos from the real
// database, the camera side, and the refill when the lamps go off.
#include "tests/support/onscreen.h"
#include "core/picture/picturefiles.h"
#include "tests/test_overlay_rig.h"
#include "tests/testmain.h"

#include <QDir>
#include <QFile>

using namespace zev;
using namespace zev::overlay;
using namespace zev::shell;

namespace {

// A plain photo of that size, as the database holds it.
QByteArray encoded(QSize size, const char *format)
{
    // Fills the whole image with one colour and encodes it in the given format, so a decoded photo
    // can only be told apart from another by its size, for example 60x80 for kPhotoA.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return onscreen::encoded(image, format);
}

// File names of this run only: a stray name that leads out of a rig's photo
// folder lands in the temporary folder, which suites side by side share.
QString uniqueName(const QString &name)
{
    // Prefixes the name with "ovl", the process id and an underscore: with pid 4242, "a.png"
    // becomes "ovl4242_a.png". cleanup() relies on the same prefix to remove only this process's
    // files from the shared temporary folder.
    return QStringLiteral("ovl%1_").arg(QCoreApplication::applicationPid()) + name;
}

// The two sizes differ so that photoOn() reveals which driver's photo a control holds.
// rigWithDrivers stores A as PNG for row 1 and B as BMP for row 2.
const QSize kPhotoA(60, 80);
const QSize kPhotoB(70, 90);

} // namespace

// The tests drive an OverlayRig by feeding it "key:value@key:value" strings, then read its labels,
// pictures and log. Every test that needs the database skips when TestDatabase::available() is
// false.
class TestOverlayLanes : public QObject
{
    Q_OBJECT

    std::unique_ptr<OverlayRig> rigWithDrivers(const QString &fileA, const QString &fileB,
                                               const OverlayVariant &program = temposTvVariant())
    {
        // Seeds the event and adds two VEICULO rows: code 1 is ANA with fileA and code 2 is BIA
        // with fileB. The two photo blobs follow, so a later "cod_pilotoA:1" or "cod_pilotoB:2"
        // finds both a file name and a picture.
        auto rig = std::make_unique<OverlayRig>(program, true, openEventSeed() << QStringLiteral(
            "insert into VEICULO (CODIGO, PILOTO, NOME_ARQ_FOTO) values (1, 'ANA', '%1'), (2, 'BIA', '%2')").arg(fileA, fileB));
        rig->db->insertBlob("VEICULO", "CODIGO", 1, "FOTO_PILOTO", encoded(kPhotoA, "PNG"));
        rig->db->insertBlob("VEICULO", "CODIGO", 2, "FOTO_PILOTO", encoded(kPhotoB, "BMP"));
        return rig;
    }

    // Returns the size of the image the named Picture control holds now. The tests compare it with
    // kPhotoA or kPhotoB.
    static QSize photoOn(const OverlayRig &rig, const char *picture) { return rig.ctl<Picture>(picture)->picture().size(); }

private Q_SLOTS:
    // The rigs' photo folders go with them; only what a stray name wrote beside them is left.
    void cleanup()
    {
        // Qt Test calls cleanup() after each test function. Only files directly in the temporary
        // folder that match this run's prefix are removed.
        QDir beside = QDir::temp();
        for (const QString &name : beside.entryList({uniqueName("*")}, QDir::Files))
            beside.remove(name);
    }

    void lines_data()
    {
        QTest::addColumn<LaneState>("lane");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QString>("category");
        // In "everything", the nickname goes in parentheses after the name and the sixth field
        // appears as "B: 2". The seventh field, "0.5", shows up in none of the three lines.
        QTest::addRow("everything") << LaneState{"12", "ANA COSTA", "Foguete", "Opala", "Pro", "2", "0.5"}
                                    << "ANA COSTA (Foguete)" << "#12 | Opala" << "Pro | B: 2";
        // With the nickname and the sixth field empty, the parentheses and the " | B:" part are
        // both left out.
        QTest::addRow("no nickname") << LaneState{"12", "ANA", "", "Opala", "Pro", "", ""} << "ANA" << "#12 | Opala" << "Pro";
        // The vehicle line always keeps "#" and the separator, even with no car. The category line
        // keeps its separator when the category is empty.
        QTest::addRow("empty car") << LaneState{"7", "BIA", "", "", "", "1", ""} << "BIA" << "#7 | " << " | B: 1";
        QTest::addRow("nothing") << LaneState{} << "" << "# | " << "";
        // Emptiness is checked without trimming: a single space counts as a nickname and as a B
        // value, giving "ANA ( )" and " | B:  ".
        QTest::addRow("blank nickname counts") << LaneState{"", "ANA", " ", "", "", " ", ""} << "ANA ( )" << "# | " << " | B:  ";
    }
    void lines()
    {
        QFETCH(LaneState, lane);
        QTEST(nameLine(lane), "name");
        QTEST(vehicleLine(lane, kClearingSeparator), "vehicle");
        QTEST(categoryLine(lane), "category");
        QFETCH(QString, vehicle);
        // The refill separator only swaps " | " for " - ": "#12 | Opala" becomes "#12 - Opala".
        QCOMPARE(vehicleLine(lane, kRefillSeparator), QString(vehicle).replace(" | ", " - "));
    }

    void clearingComposesBothSides_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addRow("camera before the tree") << false;
        QTest::addRow("camera beyond the tree") << true;
    }
    void clearingComposesBothSides()
    {
        QFETCH(bool, ticked);
        OverlayRig rig(false);
        // Ticking the camera-position box before the clearing makes lane A's lines land on the
        // B-side labels, and lane B's on the A side.
        rig.ctl<QCheckBox>("ckCameraPos")->setChecked(ticked);
        // The fed name "ANA MARIA COSTA" reaches the label as "ANA COSTA". The final "pilA:LATE",
        // which comes after "Alinhar:", tests what arrives once the clearing is done.
        rig.feed("num_pilotoA:12@pilA:ANA MARIA COSTA@apelidoA:Zé@carA:Opala@catA:Pro@BatA:2@"
                 "num_pilotoB:7@pilB:BIA@carB:Chevette@catB:Street@RA:0.5@PA:1.1@GanhaB:@Alinhar:@pilA:LATE");
        const char *laneASide = ticked ? "B" : "A";
        const char *laneBSide = ticked ? "A" : "B";
        QCOMPARE(rig.text(qPrintable(QStringLiteral("lblPiloto") + laneASide)), "ANA COSTA (Zé)");
        QCOMPARE(rig.text(qPrintable(QStringLiteral("lblVeiculo") + laneASide)), "#12 | Opala");
        QCOMPARE(rig.text(qPrintable(QStringLiteral("lblCateg") + laneASide)), "Pro | B: 2");
        QCOMPARE(rig.text(qPrintable(QStringLiteral("lblPiloto") + laneBSide)), "BIA");
        QCOMPARE(rig.text(qPrintable(QStringLiteral("lblVeiculo") + laneBSide)), "#7 | Chevette");
        QCOMPARE(rig.text(qPrintable(QStringLiteral("lblCateg") + laneBSide)), "Street");
        // The run's displays are out, the reaction times forgotten.
        for (const char *name : {"lblReaA", "lblERT", "imgERT", "lbl60A", "imgGanhouB"})
            QVERIFY2(!rig.shown(name), name);
        // lbl60A is hidden and also emptied, so a later show cannot bring back the old time.
        QCOMPARE(rig.text("lbl60A"), "");
        QCOMPARE(rig.window->lanes().lane(Lane::A).rt, "");
        // The late value is kept in the lane state but not composed, so the label still shows the
        // earlier name.
        QCOMPARE(rig.window->lanes().lane(Lane::A).pil, "LATE"); // stored, unseen until the next composition
    }

    void photos_data()
    {
        QTest::addColumn<QString>("fileName");
        // A null QByteArray makes photos() skip insertBlob, which leaves the column NULL.
        QTest::addColumn<QByteArray>("blob"); // null: NULL in the database
        QTest::addColumn<QString>("code");    // empty: no code before the clearing
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("failure"); // the start of the mLog line, empty: none
        const QByteArray png = encoded(kPhotoA, "PNG");
        // Each extension row feeds a blob of kPhotoA size. An upper-case extension is accepted,
        // and both "jpg" and "jpeg" are.
        QTest::addRow("bmp") << uniqueName("a.bmp") << encoded(kPhotoA, "BMP") << "5" << true << "";
        QTest::addRow("jpg, upper-case extension") << uniqueName("a.JPG") << encoded(kPhotoA, "JPG") << "5" << true << "";
        QTest::addRow("jpeg") << uniqueName("a.jpeg") << encoded(kPhotoA, "JPG") << "5" << true << "";
        QTest::addRow("png") << uniqueName("a.png") << png << "5" << true << "";
        QTest::addRow("NULL blob") << uniqueName("a.png") << QByteArray() << "5" << false << "";
        QTest::addRow("no row for the code") << uniqueName("a.png") << png << "99" << false << "";
        QTest::addRow("no code yet") << uniqueName("a.png") << png << "" << false << "";
        // The file is still written for an unknown extension (photos() checks its size); only
        // loading it fails.
        QTest::addRow("unknown extension") << uniqueName("a.gif") << png << "5" << false
                                           << "Unknown picture file extension (.gif)";
        QTest::addRow("not a picture") << uniqueName("a.png") << QByteArray("not a picture at all") << "5" << false << "PNG";
        // Every name that is empty or leaves the photo folder makes writing fail with the same log
        // prefix. This covers "..", backslashes, absolute paths, drive prefixes and sub-folders.
        QTest::addRow("empty file name") << "" << png << "5" << false << "Cannot create file";
        QTest::addRow("parent folder") << "../" + uniqueName("escape.png") << png << "5" << false << "Cannot create file";
        QTest::addRow("parent folder, backslash") << "..\\" + uniqueName("escape.png") << png << "5" << false << "Cannot create file";
        QTest::addRow("absolute path") << QDir::tempPath() + "/" + uniqueName("abs.png") << png << "5" << false << "Cannot create file";
        QTest::addRow("drive") << "C:" + uniqueName("drive.png") << png << "5" << false << "Cannot create file";
        QTest::addRow("sub-folder") << "sub/" + uniqueName("x.png") << png << "5" << false << "Cannot create file";
    }
    void photos()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        QFETCH(QString, fileName);
        QFETCH(QByteArray, blob);
        QFETCH(QString, code);
        QFETCH(bool, shown);
        QFETCH(QString, failure);
        OverlayRig rig(true, openEventSeed());
        // Backslashes are doubled inside the SQL literal so the stored name keeps the single
        // backslash of the data row.
        QVERIFY(rig.db->exec(QStringLiteral("insert into VEICULO (CODIGO, PILOTO, NOME_ARQ_FOTO) values (5, 'ANA', '%1')")
                                 .arg(QString(fileName).replace("\\", "\\\\"))));
        if (!blob.isNull())
            QVERIFY(rig.db->insertBlob("VEICULO", "CODIGO", 5, "FOTO_PILOTO", blob));
        // Taking the log length before feeding lets a successful clearing be checked for adding no
        // log line at all.
        const int logLines = rig.window->views.mLog->lines().size();

        // With no code, no "cod_pilotoA" precedes the clearing, so the lane has no row to look up.
        rig.feed((code.isEmpty() ? QString() : "cod_pilotoA:" + code + "@") + "pilA:ANA@APS-HIGH:@Alinhar:");

        QCOMPARE(!rig.ctl<Picture>("fotoPilotoA")->isEmpty(), shown);
        if (shown)
            QCOMPARE(photoOn(rig, "fotoPilotoA"), kPhotoA);
        // On failure the name label is already blank while imgPreA, set by APS-HIGH, is still
        // shown. This shows the clearing stopped between the blanking and putting the lamps out.
        QCOMPARE(rig.text("lblPilotoA"), failure.isEmpty() ? "ANA" : ""); // a failure ends the clearing after the blanking
        QCOMPARE(rig.shown("imgPreA"), !failure.isEmpty());                // ... and before the lamps go out
        if (failure.isEmpty()) {
            QCOMPARE(rig.window->views.mLog->lines().size(), logLines);
        } else {
            QVERIFY2(rig.lastLog().startsWith(failure), qPrintable(rig.lastLog()));
        }
        // Nothing is ever written outside the photo folder.
        const QDir folder(rig.photoFolder());
        // These two paths are the targets of the escaping rows, checked in every row whatever its
        // outcome.
        QVERIFY(!QFile::exists(folder.filePath("../" + uniqueName("escape.png"))));
        QVERIFY(!QFile::exists(QDir::tempPath() + "/" + uniqueName("abs.png")));
        // Only rows that wrote a file are checked. The file holds the blob byte for byte, and this
        // also holds for the unknown extension.
        if (shown || failure.startsWith("Unknown"))
            QCOMPARE(QFile(folder.filePath(fileName)).size(), blob.size());
    }

    // The clearing always writes the photo files; only the run overlay shows
    // them at once, the others wait for the refill.
    void photosAtTheClearing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("shownAtClearing");
        QTest::addRow("tempos-tv") << "tempos-tv" << true;
        QTest::addRow("tempos-tv-v3") << "tempos-tv-v3" << false;
        QTest::addRow("class-tv") << "class-tv" << false;
    }
    void photosAtTheClearing()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        QFETCH(QString, program);
        QFETCH(bool, shownAtClearing);
        const QString fileA = uniqueName("ana.png"), fileB = uniqueName("bia.bmp");
        auto rig = rigWithDrivers(fileA, fileB, overlayProgram(program));
        // Codes for both lanes are set, but only lane A gets a name. The clearing must still write
        // both photo files.
        rig->feed("cod_pilotoA:1@cod_pilotoB:2@pilA:ANA@Alinhar:");
        QCOMPARE(rig->text("lblPilotoA"), "ANA"); // the clearing went through
        // filter("Cannot") empty means no create or open failure was logged during the clearing.
        QCOMPARE(rig->window->views.mLog->lines().filter("Cannot"), QStringList());
        QCOMPARE(QFile(QDir(rig->photoFolder()).filePath(fileA)).size(), encoded(kPhotoA, "PNG").size());
        QCOMPARE(QFile(QDir(rig->photoFolder()).filePath(fileB)).size(), encoded(kPhotoB, "BMP").size());
        // The files are written for every program, but only tempos-tv puts the pictures on screen
        // at the clearing.
        QCOMPARE(!rig->ctl<Picture>("fotoPilotoA")->isEmpty(), shownAtClearing);
        QCOMPARE(!rig->ctl<Picture>("fotoPilotoB")->isEmpty(), shownAtClearing);

        // The box is ticked before the refill, yet each lane's photo still lands on its own side.
        rig->ctl<QCheckBox>("ckCameraPos")->setChecked(true);
        rig->feed("DesligouLampadas:");
        QCOMPARE(photoOn(*rig, "fotoPilotoA"), kPhotoA);
        QCOMPARE(photoOn(*rig, "fotoPilotoB"), kPhotoB);
    }

    // The bar's words are blanked with the lines, before the photos, and with
    // the lane state, after them: a photo that cannot be written leaves the
    // status words of the run before.
    void clearingBlanksPositionsAndStatusWords_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("statusA");
        QTest::addRow("photo written") << uniqueName("a.png") << "";
        QTest::addRow("photo that cannot be written") << "../" + uniqueName("escape.png") << "VENCEU";
    }
    void clearingBlanksPositionsAndStatusWords()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        QFETCH(QString, fileName);
        QFETCH(QString, statusA);
        auto rig = rigWithDrivers(fileName, uniqueName("bia.bmp"), temposTvV3Variant());
        // Positions and status words are fed in one message and the clearing in a second, so the
        // status labels hold text when the clearing starts.
        rig->feed("cod_pilotoA:1@posA:1@posAntB:2@GanhaA:@DesclassB:");
        rig->feed("Alinhar:");
        QCOMPARE(rig->text("lblPosA"), "");
        QCOMPARE(rig->text("lblPosB"), "");
        // When the photo cannot be written, the clearing stops after blanking the positions but
        // before blanking the status words. "VENCEU" from GanhaA and "Desclass" from DesclassB
        // then remain.
        QCOMPARE(rig->text("lblStatusA"), statusA);
        QCOMPARE(rig->text("lblStatusB"), statusA.isEmpty() ? "" : "Desclass");
    }

    // The refill reads back what the clearing wrote, by the name stored now; a
    // name that leads out of the photo folder is not followed.
    void refillReadsOnlyInsideThePhotoFolder_data()
    {
        // Every row stores a name that points at one of three copies of a kPhotoB image written by
        // the test.
        const QString outside = uniqueName("outside.png");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QString>("failure");
        QTest::addRow("in the folder") << outside << kPhotoB << "";
        QTest::addRow("parent folder") << "../" + outside << kPhotoA << "Cannot open file";
        QTest::addRow("parent folder, backslash") << "..\\" + outside << kPhotoA << "Cannot open file";
        QTest::addRow("absolute path") << QDir::tempPath() + "/" + outside << kPhotoA << "Cannot open file";
    }
    void refillReadsOnlyInsideThePhotoFolder()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        QFETCH(QString, storedName);
        QFETCH(QSize, shown);
        QFETCH(QString, failure);
        const QString outside = uniqueName("outside.png");
        // The same picture in the folder and outside it, where only a stray name could reach it.
        auto rig = rigWithDrivers(uniqueName("ana.png"), uniqueName("bia.bmp"));
        // The copies go inside the photo folder, beside it through "..", and in the temporary
        // folder by absolute path. Only the first lies inside the folder.
        for (const QString &copy : {outside, "../" + outside, QDir::tempPath() + "/" + outside}) {
            QFile file(QDir(rig->photoFolder()).filePath(copy));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(encoded(kPhotoB, "PNG")) > 0);
        }
        QVERIFY(rig->db->exec(QStringLiteral("insert into VEICULO (CODIGO, PILOTO, NOME_ARQ_FOTO) values (6, 'SEIS', '%1')")
                                  .arg(QString(storedName).replace("\\", "\\\\"))));
        // Row 6 also gets a kPhotoB blob. The test feeds no clearing after code 6 is set, so only
        // the refill looks up this row.
        QVERIFY(rig->db->insertBlob("VEICULO", "CODIGO", 6, "FOTO_PILOTO", encoded(kPhotoB, "PNG")));
        // After the clearing with driver 1, lane A shows kPhotoA. A refill that refuses the name
        // can then be recognised by that picture staying put.
        rig->feed("cod_pilotoA:1@Alinhar:");
        QCOMPARE(photoOn(*rig, "fotoPilotoA"), kPhotoA);

        // The code changes after the clearing, so the refill looks up the name stored for row 6.
        rig->feed("cod_pilotoA:6");
        rig->ctl<QCheckBox>("ckCameraPos")->setChecked(true);
        rig->feed("DesligouLampadas:");
        // For the escaping names, the control keeps kPhotoA and the log ends with "Cannot open
        // file". For the name inside the folder, the copy's kPhotoB is loaded.
        QCOMPARE(photoOn(*rig, "fotoPilotoA"), shown); // a failed load keeps the picture it had
        if (failure.isEmpty())
            QVERIFY(!rig->lastLog().startsWith("Cannot"));
        else
            QVERIFY2(rig->lastLog().startsWith(failure), qPrintable(rig->lastLog()));
    }

    void mirroredClearingThenRefill()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        auto rig = rigWithDrivers(uniqueName("ana.png"), uniqueName("bia.bmp"));
        // Ticked before the clearing, the box mirrors both lanes: lane A's lines and photo appear
        // on the B side, and lane B's on the A side.
        rig->ctl<QCheckBox>("ckCameraPos")->setChecked(true);
        rig->feed("cod_pilotoA:1@cod_pilotoB:2@num_pilotoA:12@pilA:ANA@carA:Opala@num_pilotoB:7@pilB:BIA@carB:Chevette@Alinhar:");
        QCOMPARE(rig->text("lblPilotoA"), "BIA");
        QCOMPARE(rig->text("lblVeiculoB"), "#12 | Opala");
        QCOMPARE(photoOn(*rig, "fotoPilotoA"), kPhotoB);
        QCOMPARE(photoOn(*rig, "fotoPilotoB"), kPhotoA);

        // Lane B's reaction time shows on lblReaA because the lanes are still mirrored.
        rig->feed("RB:0.49@APS-HIGH:");
        QCOMPARE(rig->text("lblReaA"), "0.49");
        // The refill puts each lane back on its own side even though the box is still ticked. It
        // also uses the refill separator, so "#12 - Opala" replaces "#12 | Opala".
        rig->feed("DesligouLampadas:");
        QCOMPARE(rig->text("lblPilotoA"), "ANA");
        QCOMPARE(rig->text("lblVeiculoA"), "#12 - Opala");
        QCOMPARE(rig->text("lblVeiculoB"), "#7 - Chevette");
        QCOMPARE(photoOn(*rig, "fotoPilotoA"), kPhotoA);
        QCOMPARE(photoOn(*rig, "fotoPilotoB"), kPhotoB);
        // No reaction time for lane A: its whole display stays out; lane B's is back on its own side.
        for (const char *name : {"lblReaA", "lblERT", "imgERT", "imgPreA", "imgPreB"})
            QVERIFY2(!rig->shown(name), name);
        // The time fed for lane B moves with it to lblReaB, and its DRT display is shown, while
        // lane A's ERT display stays hidden.
        QCOMPARE(rig->text("lblReaB"), "0.49");
        QVERIFY(rig->shown("lblDRT") && rig->shown("imgDRT"));
    }

    // Both rows name the same file: the clearing shows each its own photo, the
    // refill finds only the one written last.
    void sharedFileName()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        const QString shared = uniqueName("same.png");
        auto rig = rigWithDrivers(shared, shared);
        // Row 2 gets a PNG blob so both photos suit the shared ".png" name. The test relies on
        // this insert replacing the BMP one from rigWithDrivers.
        rig->db->insertBlob("VEICULO", "CODIGO", 2, "FOTO_PILOTO", encoded(kPhotoB, "PNG"));
        rig->feed("cod_pilotoA:1@cod_pilotoB:2@Alinhar:");
        // The clearing shows each lane the picture from its own blob, even though both write the
        // same file.
        QCOMPARE(photoOn(*rig, "fotoPilotoA"), kPhotoA);
        QCOMPARE(photoOn(*rig, "fotoPilotoB"), kPhotoB);
        rig->ctl<QCheckBox>("ckCameraPos")->setChecked(true);
        rig->feed("DesligouLampadas:");
        // The refill reads the shared file by name and finds kPhotoB in both lanes, so row 2's
        // write is the last one.
        QCOMPARE(photoOn(*rig, "fotoPilotoA"), kPhotoB);
        QCOMPARE(photoOn(*rig, "fotoPilotoB"), kPhotoB);
    }

    // After a reconnect that found the console the lane queries are closed: no photo, no failure.
    void rediscoveryClosesTheLaneQueries()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        auto rig = rigWithDrivers(uniqueName("ana.png"), uniqueName("bia.bmp"));
        rig->feed("cod_pilotoA:1@Alinhar:");
        QVERIFY(!rig->ctl<Picture>("fotoPilotoA")->isEmpty());
        // After Ping(), a new clearing shows no photo for lane A and logs no "Cannot" line.
        rig->window->Ping();
        rig->feed("Alinhar:");
        QVERIFY(rig->ctl<Picture>("fotoPilotoA")->isEmpty());
        QVERIFY(!rig->lastLog().contains("Cannot"));
    }
};

ZEV_TEST_MAIN(TestOverlayLanes)
#include "test_overlay_lanes.moc"
