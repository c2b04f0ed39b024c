// Pictures taken from the database: written into the photo folder and read
// back by extension. Names and bytes come from outside and are not trusted.
#include "core/text/failure.h"
#include "core/text/failurehub.h"
#include "tests/support/noisephoto.h"
#include "tests/support/onscreen.h"
#include "core/picture/picturefiles.h"
#include "tests/testmain.h"
#include "core/text/version.h"
#include "core/shell/widgets.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

using namespace zev;
using namespace zev::picture;
using namespace zev::shell;
using namespace zev::text;

namespace {

// A small plain picture, as the database holds it.
QByteArray encoded(const char *format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 30));
    return onscreen::encoded(image, format);
}

// A bitmap header that claims a picture far larger than any photo.
QByteArray hugeBitmapHeader()
{
    QByteArray bmp = encoded("bmp");
    const char huge[] = {char(0xA0), char(0x86), 0x01, 0x00}; // 100000 px, little-endian
    bmp.replace(18, 4, QByteArray(huge, 4));
    bmp.replace(22, 4, QByteArray(huge, 4));
    return bmp;
}

// A logo made by ImageMagick (fixtures/pictures/make.sh): an orange plate on
// white, with white bars inside the plate.
QImage logo(const QString &file)
{
    return loadPictureFile(QFINDTESTDATA("fixtures/pictures/" + file));
}
constexpr QRgb kPlate = qRgb(0xE6, 0x78, 0x14);
const QRect kPlateBox(8, 8, 48, 32);

// A transparent picture control over the key colour, as the mixer gets it.
QImage onKeyColour(const QImage &picture, QSize box, Fit fit)
{
    Panel back;
    back.resize(box);
    Picture control(&back);
    control.setGeometry(back.rect());
    control.setFit(fit);
    control.setTransparent(true);
    control.setPicture(picture);
    return back.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

private Q_SLOTS:
    void hostileNamesNeverLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("parent folder") << "../escape.jpg";
        QTest::addRow("absolute") << "/tmp/escape.jpg";
        QTest::addRow("drive") << "C:escape.jpg";
        QTest::addRow("backslash") << "sub\\escape.jpg";
        QTest::addRow("slash") << "sub/escape.jpg";
        QTest::addRow("empty: the folder itself") << "";
        QTest::addRow("dot: the folder itself") << ".";
        QTest::addRow("dot dot") << "..";
        QTest::addRow("parent folder, backslash") << "..\\escape.jpg";
        QTest::addRow("drive, lower case") << "c:escape.jpg";
    }
    void hostileNamesNeverLeaveTheFolder()
    {
        QFETCH(QString, name);
        try {
            writePictureFile(folder.path(), name, "x");
            QFAIL("a hostile name was written");
        } catch (const Failure &failure) {
            QVERIFY2(failure.message().startsWith("Cannot create file \""), qPrintable(failure.message()));
        }
        QVERIFY(!QFile::exists(folder.path() + "/../escape.jpg"));
    }

    void ordinaryNamesStayAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("two dots inside") << "ana..jpg";
        QTest::addRow("leading dots") << "..ana.jpg";
        QTest::addRow("three dots") << "a...b.jpg";
        QTest::addRow("hidden") << ".ana.jpg";
        QTest::addRow("colon, not a drive") << "12:ana.jpg";
        QTest::addRow("blanks and accents") << "são joão.jpg";
    }
    // Written and read back under exactly that name, inside the folder.
    void ordinaryNamesStayAsTheyAre()
    {
        QFETCH(QString, name);
        QTemporaryDir parent;
        const QString photos = photoFolderIn(parent.path());
        writePictureFile(photos, name, encoded("jpeg"));
        QCOMPARE(QDir(photos).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"fotopilotos"});
        QCOMPARE(loadPictureFromFolder(photos, name).size(), QSize(8, 6));
    }

    void folderThatCannotBeCreated_data()
    {
        QTest::addColumn<QString>("inTheWay"); // a file where a folder should be; empty: none
        QTest::addColumn<QString>("reason");   // empty: the folder is there afterwards
        QTest::addRow("missing: created") << "" << "";
        QTest::addRow("a file named fotopilotos") << "fotopilotos" << "Not a directory";
        QTest::addRow("the program folder is a file") << "program" << "Not a directory";
    }
    // A folder that cannot be created is one line that names it; the folder
    // stays what the photos are written into, so that they fail as before.
    void folderThatCannotBeCreated()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, reason);
        QTemporaryDir parent;
        if (!inTheWay.isEmpty())
            QVERIFY(QFile(parent.filePath(inTheWay)).open(QIODevice::WriteOnly));
        QStringList reported;
        installFailureHandler([&](const QString &message) { reported << message; });
        const QString program = parent.filePath("program");
        if (inTheWay != "program")
            QVERIFY(QDir().mkpath(program));
        const QString photos = photoFolderIn(inTheWay == "fotopilotos" ? parent.path() : program);
        photoFolderIn(QFileInfo(photos).path()); // a second clearing: nothing new when it is there
        installFailureHandler({});
        QCOMPARE(QFileInfo(photos).fileName(), "fotopilotos");
        if (reason.isEmpty()) {
            QCOMPARE(reported, QStringList());
            QVERIFY(QFileInfo(photos).isDir());
        } else {
            const QString line = QStringLiteral("Cannot create folder \"%1\". %2").arg(QDir::toNativeSeparators(photos), reason);
            QCOMPARE(reported, QStringList(2, line));
            try {
                writePictureFile(photos, "ana.jpg", encoded("jpeg"));
                QFAIL("a photo written into a folder that is not there");
            } catch (const Failure &f) {
                QVERIFY2(f.message().startsWith("Cannot create file \""), qPrintable(f.message()));
            }
        }
    }

    // The setting first; without it beside the program where photos may be
    // kept there, else in the user's data folder.
    void photoFolderChoice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QString>("folder");
        QTest::addRow("set: over a program that could keep them") << "/srv/fotos" << true << "/srv/fotos";
        QTest::addRow("set: over an installed program") << "/srv/fotos" << false << "/srv/fotos";
        QTest::addRow("set, relative: from the working folder") << "fotos" << true << QDir::current().absoluteFilePath("fotos");
        QTest::addRow("unset: beside the program") << "" << true << "/opt/zev/bin/fotopilotos";
        QTest::addRow("unset, installed: the user's data folder") << "" << false << "/home/ana/.local/share/zev/fotopilotos";
    }
    void photoFolderChoice()
    {
        QFETCH(QString, setting);
        QFETCH(bool, beside);
        QFETCH(QString, folder);
        QCOMPARE(choosePhotoFolder(setting, "/opt/zev/bin", beside, "/home/ana/.local/share"), folder);
    }

    void photosBesideTheProgram_data()
    {
        QTest::addColumn<QString>("place"); // what the program's folder is
        QTest::addColumn<bool>("beside");
        QTest::addRow("a folder the user can write") << "writable" << true;
        QTest::addRow("a folder that is not there") << "missing" << false;
        QTest::addRow("a read-only folder") << "read-only" << false;
        QTest::addRow("/proc: no file can be made there, even by root") << "/proc" << false;
        QTest::addRow("the folder the package installs into, even for root") << "installed" << false;
    }
    // The probe leaves nothing behind; the package test runs the installed
    // program as an ordinary user for the real thing.
    void photosBesideTheProgram()
    {
        QFETCH(QString, place);
        QFETCH(bool, beside);
        QTemporaryDir parent;
        QString program = parent.filePath("bin");
        if (place == "writable" || place == "read-only")
            QVERIFY(QDir().mkpath(program));
        if (place == "read-only") {
            if (::geteuid() == 0)
                QSKIP("root may write into a folder without write permission");
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        }
        if (place == "/proc")
            program = place;
        if (place == "installed")
            program = installedProgramFolder();
        const bool answer = keepsPhotosBeside(program);
        if (place == "read-only")
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(answer, beside);
        if (place == "writable")
            QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The whole way, in this test's own folder of the build tree (writable).
    void photoFolderOfThisProgram_data()
    {
        QTest::addColumn<QString>("setting"); // below a temporary folder; empty: unset
        QTest::addColumn<QString>("folder");  // likewise; empty: beside the program
        QTest::addRow("set, missing: created") << "site/fotos" << "site/fotos";
        QTest::addRow("unset: beside the program") << "" << "";
    }
    void photoFolderOfThisProgram()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        QTemporaryDir site;
        if (setting.isEmpty())
            qunsetenv("ZEV_PHOTO_DIR");
        else
            qputenv("ZEV_PHOTO_DIR", site.filePath(setting).toUtf8());
        const QString photos = photoFolder();
        qunsetenv("ZEV_PHOTO_DIR");
        const QString expected = folder.isEmpty() ? QCoreApplication::applicationDirPath() + "/fotopilotos" : site.filePath(folder);
        QCOMPARE(photos, expected);
        QVERIFY(QFileInfo(photos).isDir());
    }

    void readByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure"); // empty: loads
        QTest::addRow("bmp") << "a.bmp" << encoded("bmp") << "";
        QTest::addRow("jpg") << "a.jpg" << encoded("jpeg") << "";
        QTest::addRow("jpeg upper case") << "a.JPEG" << encoded("jpeg") << "";
        QTest::addRow("png") << "a.Png" << encoded("png") << "";
        QTest::addRow("ico") << "a.ico" << encoded("ico") << "";
        QTest::addRow("gif is unknown") << "a.gif" << encoded("png") << "Unknown picture file extension (.gif)";
        QTest::addRow("no extension") << "photo" << encoded("png") << "Unknown picture file extension (.)";
        QTest::addRow("bad bitmap") << "a.bmp" << QByteArray("not a picture") << "Bitmap image is not valid";
        QTest::addRow("png bytes named bmp") << "b.bmp" << encoded("png") << "Bitmap image is not valid";
        QTest::addRow("truncated jpeg") << "t.jpg" << encoded("jpeg").left(40) << "JPEG image is not valid";
        QTest::addRow("metafile") << "a.wmf" << QByteArray("\xd7\xcd\xc6\x9a") << "Metafile is not valid";
        QTest::addRow("oversized picture") << "huge.bmp" << hugeBitmapHeader() << "Bitmap image is not valid";
    }
    void readByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        const QString path = writePictureFile(folder.path(), name, bytes);
        QCOMPARE(QFile(path).size(), bytes.size());
        try {
            const QImage image = loadPictureFile(path);
            QVERIFY2(failure.isEmpty(), "a bad picture loaded");
            QCOMPARE(image.size(), QSize(8, 6));
        } catch (const Failure &f) {
            QCOMPARE(f.message(), failure);
        }
    }

    void readingBackStaysInTheFolder()
    {
        QTemporaryDir outside;
        writePictureFile(outside.path(), "secret.png", encoded("png"));
        try {
            loadPictureFromFolder(folder.path(), "../" + QDir(outside.path()).dirName() + "/secret.png");
            QFAIL("read a picture from outside the folder");
        } catch (const Failure &f) {
            QVERIFY2(f.message().startsWith("Cannot open file \""), qPrintable(f.message()));
        }
        writePictureFile(folder.path(), "inside.png", encoded("png"));
        QCOMPARE(loadPictureFromFolder(folder.path(), "inside.png").size(), QSize(8, 6));
    }

    void twoProgramsRewriteOnePhoto_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addRow("png") << "shared.png" << noisePhoto(1, "png") << noisePhoto(2, "png");
        QTest::addRow("jpg") << "shared.jpg" << noisePhoto(3, "jpeg") << noisePhoto(4, "jpeg");
    }
    // Two programs on one PC share the photo folder: each writes the same
    // file name and loads it back, as a clearing does, many times over. A
    // load sees a whole file, one program's or the other's, never a torn one.
    void twoProgramsRewriteOnePhoto()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QVERIFY2(first.size() > 2'000'000 && second.size() > 2'000'000, "photos of several MB");
        const QList<QImage> versions{decodePicture(first, QFileInfo(name).suffix()), decodePicture(second, QFileInfo(name).suffix())};
        QMutex lock;
        QStringList failures;
        int loads = 0;
        const auto program = [&](const QByteArray &photo) {
            for (int i = 0; i < 12; ++i) {
                try {
                    const QImage loaded = loadPictureFile(writePictureFile(folder.path(), name, photo));
                    const QMutexLocker locked(&lock);
                    ++loads;
                    if (!versions.contains(loaded))
                        failures << QStringLiteral("load %1: a picture that neither program wrote").arg(loads);
                } catch (const Failure &failure) {
                    const QMutexLocker locked(&lock);
                    failures << failure.message();
                }
            }
        };
        std::unique_ptr<QThread> other(QThread::create(program, second));
        other->start();
        program(first);
        QVERIFY(other->wait(120'000));
        QCOMPARE(failures, QStringList());
        QCOMPARE(loads, 24);
    }

    void ownTransparencyByKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("keyed");
        QTest::addRow("bmp") << "logo.bmp" << true;
        QTest::addRow("bmp with a palette") << "logo-palette.bmp" << true;
        QTest::addRow("jpg") << "logo.jpg" << false;
        QTest::addRow("png") << "logo.png" << false;
        QTest::addRow("png with transparency of its own") << "logo-alpha.png" << false;
        QTest::addRow("ico") << "logo.ico" << false;
    }
    // Drawn transparent, only a bitmap leaves out its bottom-left colour, the
    // white bars inside the plate too; the other kinds are drawn as they are,
    // the key colour showing only where they are transparent themselves.
    void ownTransparencyByKind()
    {
        QFETCH(QString, file);
        QFETCH(bool, keyed);
        const QImage loaded = logo(file);
        const QImage shot = onKeyColour(loaded, loaded.size(), Fit::OwnSize);
        const QImage picture = loaded.convertToFormat(QImage::Format_ARGB32);
        const QRgb bottomLeft = picture.pixel(0, picture.height() - 1);
        int wrong = 0, keyInsideThePlate = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb own = picture.pixel(x, y);
                const bool leftOut = qAlpha(own) == 0 || (keyed && own == bottomLeft);
                wrong += shot.pixel(x, y) != (leftOut ? kKeyColour : own);
                keyInsideThePlate += kPlateBox.contains(x, y) && shot.pixel(x, y) == kKeyColour;
            }
        QCOMPARE(wrong, 0);
        QCOMPARE(keyInsideThePlate > 0, keyed);
    }

    void scaledBitmapHasAHardEdge_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("stretch");
        QTest::addRow("stretched up, as the event logo") << QSize(200, 200) << true;
        QTest::addRow("stretched down") << QSize(41, 41) << true;
        QTest::addRow("shrunk") << QSize(50, 30) << false;
    }
    // Every pixel the mixer gets from a scaled bitmap is the key colour or a
    // colour of the picture: no blend with the left-out white or with the key
    // colour rims the plate or its bars.
    void scaledBitmapHasAHardEdge()
    {
        QFETCH(QSize, box);
        QFETCH(bool, stretch);
        const QImage picture = logo("logo.bmp");
        const QImage shot = onKeyColour(picture, box, stretch ? Fit::Stretch : Fit::Shrink);
        int plate = 0, stray = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                plate += shot.pixel(x, y) == kPlate;
                stray += shot.pixel(x, y) != kPlate && shot.pixel(x, y) != kKeyColour;
            }
        QCOMPARE(stray, 0);
        // The plate less its bars, at the drawn scale.
        const qreal scale = qreal(picture.size().scaled(box, Qt::KeepAspectRatio).width()) / picture.width();
        const qreal expected = (kPlateBox.width() * kPlateBox.height() - 8 * 16 - 2 * 20 * 6) * scale * scale;
        QVERIFY2(qAbs(plate - expected) < expected * 0.1, qPrintable(QStringLiteral("%1 plate pixels, %2 expected").arg(plate).arg(expected)));
    }

    void missingFile()
    {
        try {
            loadPictureFile(folder.path() + "/missing.png");
            QFAIL("a missing file loaded");
        } catch (const Failure &f) {
            QVERIFY(f.message().startsWith("Cannot open file \""));
        }
    }
};

ZEV_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
