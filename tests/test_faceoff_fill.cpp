// The fill against a real database: the two vehicle rows and the event row
// become the cards' texts and the five pictures, written to the photo folder
// and read back; a failing step stops the fill and the next "Alinhar" tries
// again.
#include "core/picture/picturefiles.h"
#include "tests/test_faceoff_rig.h"
#include "tests/testmain.h"

#include <QFile>

using namespace faceoffrig;

class TestFaceoffFill : public QObject
{
    Q_OBJECT

    Rig rig;

    void showPairing(const QString &codes = "cod_pilotoA:1@cod_pilotoB:2@")
    {
        rig.window->allowShowing();
        rig.feed(codes + "Alinhar:");
    }

    bool revealed() const { return rig.ctl("pnlPilotoB")->isVisible() && rig.window->hideTimer().timer().isActive(); }

    // The colour of a loaded picture near its top-left corner, where the test pictures are plain.
    QRgb cornerColour(const char *picture) const { return rig.ctl<Picture>(picture)->picture().pixel(4, 4); }

    QByteArray fileBytes(const QString &name) const
    {
        QFile file(rig.photos.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        rig.start();
        if (rig.window)
            rig.window->show();
    }
    void cleanup() { rig.stop(); }

    void filledFromBothVehiclesAndTheEvent()
    {
        showPairing();
        QVERIFY(revealed());
        QCOMPARE(rig.window->cardsShown(), FaceoffWindow::CardsShown::Yes);
        QCOMPARE(rig.ctl<Label>("lblNomeA")->text(), "Ana Souza (Aninha)");
        QCOMPARE(rig.ctl<Label>("lblVeiculoA")->text(), "Opala SS 76 | Equipe Trovão");
        QCOMPARE(rig.ctl<Label>("Label1")->text(), "Nº 1");
        QCOMPARE(rig.ctl<Label>("lblNomeB")->text(), "Bruno Lima");
        QCOMPARE(rig.ctl<Label>("lblVeiculoB")->text(), "Maverick V8 | Turbo Racing");
        QCOMPARE(rig.ctl<Label>("Label2")->text(), "Nº 2");
        QVERIFY(near(cornerColour("fotoPilotoA"), kPhotoA.rgb()));
        QVERIFY(near(cornerColour("fotoPilotoB"), kPhotoB.rgb()));
        QVERIFY(near(cornerColour("imgCarroA"), kSkyA.rgb()));
        QVERIFY(near(cornerColour("imgCarroB"), kSkyB.rgb()));
        QVERIFY(near(cornerColour("imgLogoEvento"), kLogo.rgb()));
        // The bytes go to the photo folder unchanged.
        QCOMPARE(fileBytes(Rig::file("ana.png")), encoded(portrait({360, 320}, kPhotoA), "PNG"));
        QCOMPARE(fileBytes(Rig::file("logo.bmp")), encoded(logoPicture(kLogo), "BMP"));
        QCOMPARE(rig.log().last().endsWith("Ping"), true);
    }

    // Code 0 finds no vehicle: empty texts and pictures, but the frames, the
    // emblem and the event logo still appear.
    void codeZeroBeforeAnyCodeRecord()
    {
        const QImage stale = portrait({50, 50}, Qt::gray);
        for (const char *picture : {"fotoPilotoA", "fotoPilotoB", "imgCarroA", "imgCarroB"})
            rig.ctl<Picture>(picture)->setPicture(stale);
        rig.ctl<Label>("lblNomeA")->setText("stale");
        showPairing("");
        QVERIFY(revealed());
        for (const char *label : {"lblNomeA", "lblVeiculoA", "Label1", "lblNomeB", "lblVeiculoB", "Label2"})
            QVERIFY2(rig.ctl<Label>(label)->text().isEmpty(), label);
        for (const char *picture : {"fotoPilotoA", "fotoPilotoB", "imgCarroA", "imgCarroB"})
            QVERIFY2(rig.ctl<Picture>(picture)->isEmpty(), picture);
        for (const char *artwork : {"Image2", "Image3", "Image4", "Image1", "imgLogoEvento"})
            QVERIFY2(!rig.ctl<Picture>(artwork)->isEmpty(), artwork);
    }

    // Lane A's driver photo as stored; `failure` empty when the fill goes through.
    void driverPhoto_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        const QImage photo = portrait({120, 120}, kPhotoA);
        QTest::addRow("null blob clears") << "ana.png" << QByteArray() << "";
        QTest::addRow("upper-case extension") << "ANA.PNG" << encoded(photo, "PNG") << "";
        QTest::addRow("JPEG photo") << "ana.jpg" << encoded(photo, "JPEG") << "";
        QTest::addRow("bitmap") << "ana.Bmp" << encoded(photo, "BMP") << "";
        QTest::addRow("unknown extension") << "ana.gif" << encoded(photo, "PNG") << "Unknown picture file extension (.gif)";
        QTest::addRow("bad bitmap") << "ana.bmp" << QByteArray("BM not really a bitmap") << "Bitmap image is not valid";
        QTest::addRow("PNG bytes under a bitmap name") << "ana.bmp" << encoded(photo, "PNG") << "Bitmap image is not valid";
        QTest::addRow("empty file name") << "" << encoded(photo, "PNG") << "Cannot create file";
        QTest::addRow("file name reaching out of the folder") << "../ana.png" << encoded(photo, "PNG") << "Cannot create file";
    }
    void driverPhoto()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        const QString stored = fileName.isEmpty() || fileName.startsWith("..") ? fileName : Rig::file(qPrintable(fileName));
        rig.exec(QString("update VEICULO set NOME_ARQ_FOTO = '%1', FOTO_PILOTO = NULL where CODIGO = 1").arg(stored));
        if (!bytes.isNull())
            rig.setBlob("VEICULO", 1, "FOTO_PILOTO", bytes);
        // What lane B's card showed before must not survive a fill that stops.
        rig.ctl<Picture>("fotoPilotoB")->setPicture(portrait({50, 50}, Qt::gray));

        showPairing();

        if (failure.isEmpty()) {
            QVERIFY(revealed());
            QCOMPARE(rig.ctl<Picture>("fotoPilotoA")->isEmpty(), bytes.isNull());
            if (!bytes.isNull())
                QVERIFY(near(cornerColour("fotoPilotoA"), kPhotoA.rgb(), 16));
            QVERIFY(near(cornerColour("fotoPilotoB"), kPhotoB.rgb()));
            QCOMPARE(rig.window->cardsShown(), FaceoffWindow::CardsShown::Yes);
            return;
        }
        QVERIFY2(rig.log().last().startsWith(failure), qPrintable(rig.log().last()));
        // The steps after the failing one did not run: no lane B photo, no texts, no reveal.
        QVERIFY(rig.ctl<Picture>("fotoPilotoA")->isEmpty());
        QVERIFY(rig.ctl<Picture>("fotoPilotoB")->isEmpty());
        QCOMPARE(rig.ctl<Label>("lblNomeA")->text(), "");
        QVERIFY(!rig.ctl("pnlPilotoA")->isVisible());
        QVERIFY(!rig.window->hideTimer().timer().isActive());

        // The next "Alinhar" is accepted again and shows the mended row.
        QCOMPARE(rig.window->cardsShown(), FaceoffWindow::CardsShown::No);
        rig.exec(QString("update VEICULO set NOME_ARQ_FOTO = '%1' where CODIGO = 1").arg(Rig::file("ana.png")));
        rig.setBlob("VEICULO", 1, "FOTO_PILOTO", encoded(portrait({120, 120}, kPhotoA), "PNG"));
        rig.feed("Alinhar:");
        QVERIFY(revealed());
        QCOMPARE(rig.ctl<Label>("lblNomeA")->text(), "Ana Souza (Aninha)");
    }

    // A car photo that fails keeps what the car box showed before.
    void failingCarPhotoKeepsThePreviousOne()
    {
        showPairing();
        rig.window->hideTimer().tmrEscondeTimer();
        rig.exec(QString("update VEICULO set NOME_ARQ_FOTO_carro = '%1' where CODIGO = 2").arg(Rig::file("maverick.wmf")));
        showPairing();
        QCOMPARE(rig.log().last(), "Metafile is not valid");
        QVERIFY(near(cornerColour("imgCarroB"), kSkyB.rgb()));
        QVERIFY(!rig.ctl("pnlPilotoB")->isVisible());
    }

    // Lane B's file replaces lane A's after lane A's picture was loaded: each card keeps its own.
    void bothLanesNameTheSameFile()
    {
        rig.exec(QString("update VEICULO set NOME_ARQ_FOTO = '%1' where CODIGO = 2").arg(Rig::file("ana.png")));
        showPairing();
        QVERIFY(revealed());
        QVERIFY(near(cornerColour("fotoPilotoA"), kPhotoA.rgb()));
        QVERIFY(near(cornerColour("fotoPilotoB"), kPhotoB.rgb()));
        QCOMPARE(fileBytes(Rig::file("ana.png")), encoded(portrait({100, 80}, kPhotoB), "PNG"));
    }

    // The fill does not read the event again: the logo is the one the last
    // discovery read, until a discovery reads the new one.
    void eventLogoFromTheLastDiscovery()
    {
        const QColor newLogo(20, 200, 90);
        rig.setBlob("evento", 10, "IMG_LOGO_EVENTO", encoded(logoPicture(newLogo), "BMP"));
        showPairing();
        QVERIFY(near(cornerColour("imgLogoEvento"), kLogo.rgb()));

        rig.window->hideTimer().tmrEscondeTimer();
        rig.window->Ping();
        showPairing();
        QVERIFY(near(cornerColour("imgLogoEvento"), newLogo.rgb()));

        rig.exec("update evento set IMG_LOGO_EVENTO = NULL where codigo = 10");
        rig.window->hideTimer().tmrEscondeTimer();
        rig.window->Ping();
        showPairing();
        QVERIFY(rig.ctl<Picture>("imgLogoEvento")->isEmpty());
        QVERIFY(revealed());
    }
};

ZEV_TEST_MAIN(TestFaceoffFill)
#include "test_faceoff_fill.moc"
