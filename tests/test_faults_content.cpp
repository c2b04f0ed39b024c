// What the console holds is not what a screen expects, and nothing of it
// shows on air: vehicle rows with broken, foreign, huge or escaping photos,
// and names and categories with markup, ampersands, accents and lengths no
// box was drawn for. Both tempos-tv and tela-lista, each case ending with the
// next run shown right. A database server of the suite's own, whose packets
// are large enough for a 60-MB photo.
#include "tests/support/databaseserver.h"
#include "tests/support/noisephoto.h"
#include "tests/support/onscreen.h"
#include "tests/support/samplerace.h"
#include "tests/testmain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

using namespace zev;
using namespace zev::faceoff;
using namespace zev::overlay;
using namespace zev::picture;
using namespace zev::shell;
using namespace zev::text;
using namespace onscreen;

namespace {

const QString kFiles = QStringLiteral("fltp_");
constexpr int kOdd = 301; // the vehicle whose row is wrong

QImage plain(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A one-pixel GIF: a kind of picture no screen reads.
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// A bitmap whose header claims 40000 x 40000 pixels.
QByteArray hugeBitmapHeader()
{
    QByteArray bytes = encoded(plain({4, 4}, Qt::red), "BMP");
    const qint32 side = 40000;
    for (int offset : {18, 22})
        memcpy(bytes.data() + offset, &side, sizeof side);
    return bytes;
}

// A second program on the same PC, sharing the photo folder: it rewrites one
// photo file over and over, in turns with two photos, until it is destroyed.
class OtherProgram
{
public:
    OtherProgram(const QString &folder, const QString &fileName, const QByteArray &first, const QByteArray &second)
        : m_thread(QThread::create([=, this] {
              for (int i = 0; !m_done && i < 100'000; ++i) {
                  try {
                      writePictureFile(folder, fileName, i % 2 ? second : first);
                      ++m_rewrites;
                  } catch (const Failure &) {
                  }
              }
          }))
    {
        m_thread->start();
    }
    ~OtherProgram()
    {
        m_done = true;
        m_thread->wait(60'000);
    }
    int rewrites() const { return m_rewrites; }

private:
    std::atomic<bool> m_done = false;
    std::atomic<int> m_rewrites = 0;
    std::unique_ptr<QThread> m_thread;
};

} // namespace

class TestFaultsContent : public QObject
{
    Q_OBJECT

    DatabaseServer server;
    OnAir air;

    // The odd vehicle's driver photo, stored under the suite's prefix unless the name leaves the folder.
    void storeOddPhoto(const QString &fileName, const QByteArray &bytes)
    {
        QSqlQuery insert(air.db->database());
        insert.prepare("insert into VEICULO (CODIGO, PLACA, PILOTO, VEICULO, NOME_ARQ_FOTO, FOTO_PILOTO, "
                       "NOME_ARQ_FOTO_carro, FOTO_CARRO) values (?, '0', 'ODD ROW', 'Carro', ?, ?, ?, ?)");
        for (const QVariant &value : {QVariant(kOdd), QVariant(fileName), QVariant(bytes), QVariant(fileName), QVariant(bytes)})
            insert.addBindValue(value);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }

    void updateRow(const QString &sql, const QVariantList &values)
    {
        QSqlQuery update(air.db->database());
        update.prepare(sql);
        for (const QVariant &value : values)
            update.addBindValue(value);
        QVERIFY2(update.exec(), qPrintable(update.lastError().text()));
    }

    void checkFailure(const QString &failure, int logLines)
    {
        const QStringList fresh = air.program->log().mid(logLines);
        const QStringList failures = fresh.filter(QRegularExpression("^(?!\\d\\d:\\d\\d:\\d\\d: Ping)"));
        if (failure.isEmpty())
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(" / ")));
        else
            QVERIFY2(fresh.size() == 1 && fresh.constFirst().startsWith(failure), qPrintable(fresh.join(" / ")));
    }

    void checkNothingOutsideTheFolder() const
    {
        QVERIFY(!QFile::exists(air.program->photoFolder() + "/../" + kFiles + "escape.png"));
        QVERIFY(!QFile::exists(QDir::tempPath() + "/" + kFiles + "abs.png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        qputenv("ZEV_DB_PORT", QByteArray::number(server.port()));
        TestDatabase admin;
        QVERIFY2(admin.exec("set global max_allowed_packet = 256 * 1024 * 1024"), qPrintable(admin.errorString()));
    }
    void cleanup() { air.stop(); }

    void pictures_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure"); // start of the line in mLog; empty: shown
        QTest::addColumn<QSize>("size");
        const QByteArray png = encoded(plain({60, 80}, Qt::darkCyan), "PNG");
        QTest::addRow("broken PNG") << kFiles + "broken.png" << png.left(60) + QByteArray(200, '\x7f') << "PNG image is not valid" << QSize(0, 0);
        QTest::addRow("GIF") << kFiles + "photo.gif" << kGif << "Unknown picture file extension (.gif)" << QSize(0, 0);
        QTest::addRow("GIF named PNG") << kFiles + "photo.png" << kGif << "PNG image is not valid" << QSize(0, 0);
        QTest::addRow("bitmap claiming 40000 x 40000") << kFiles + "huge.bmp" << hugeBitmapHeader() << "Bitmap image is not valid" << QSize(0, 0);
        QTest::addRow("60-MB bitmap") << kFiles + "big.bmp" << encoded(plain({4096, 5120}, Qt::darkCyan, QImage::Format_RGB888), "BMP")
                                     << "" << QSize(4096, 5120);
        QTest::addRow("parent folder") << "../" + kFiles + "escape.png" << png << "Cannot create file" << QSize(0, 0);
        QTest::addRow("absolute path") << QDir::tempPath() + "/" + kFiles + "abs.png" << png << "Cannot create file" << QSize(0, 0);
        QTest::addRow("no file name") << "" << png << "Cannot create file" << QSize(0, 0);
    }
    // The run overlay: the clearing stops at the bad photo, the next run is right.
    void pictures()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QFETCH(QSize, size);
        air.prepare(kFiles);
        storeOddPhoto(fileName, bytes);
        if (QTest::currentTestFailed())
            return;
        air.launch(temposTvProgram());
        QTRY_COMPARE(air.console->clientCount(), 1);
        const int logLines = air.program->log().size();

        QVERIFY(air.play(QString("send Nova:@cod_pilotoA:%1@pilA:ODD ROW@cod_pilotoB:102@\nwait 20\nsend Alinhar:@").arg(kOdd)));
        checkFailure(failure, logLines);
        QCOMPARE(air.program->picture("fotoPilotoA"), size);
        QCOMPARE(air.program->text("lblPilotoA"), failure.isEmpty() ? "ODD ROW" : "");
        checkNothingOutsideTheFolder();
        playRaceUpTo(air, "pairing");
    }

    void picturesOnTheCards_data() { pictures_data(); }
    // The face-off screen: the fill stops at the bad photo and nothing is
    // revealed; the next pairing is shown.
    void picturesOnTheCards()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QFETCH(QSize, size);
        air.prepare(kFiles);
        storeOddPhoto(fileName, bytes);
        if (QTest::currentTestFailed())
            return;
        air.launch(telaListaProgram());
        QTRY_COMPARE(air.console->clientCount(), 1);
        auto &cards = static_cast<FaceoffWindow &>(*air.program->window);
        const int logLines = air.program->log().size();

        QVERIFY(air.play(QString("send cod_pilotoA:%1@cod_pilotoB:102@\nwait 20\nsend Alinhar:@").arg(kOdd)));
        checkFailure(failure, logLines);
        QCOMPARE(air.program->picture("fotoPilotoA"), size);
        QCOMPARE(air.program->shown("pnlPilotoA"), failure.isEmpty());
        QCOMPARE(air.program->picture("imgCarroA"), size);
        checkNothingOutsideTheFolder();

        if (failure.isEmpty())
            cards.hideTimer().tmrEscondeTimer();
        QCOMPARE(cards.cardsShown(), FaceoffWindow::CardsShown::No); // the next "Alinhar" tries again
        QVERIFY(air.play("send cod_pilotoA:117@cod_pilotoB:120@\nwait 20\nsend Alinhar:@"));
        QVERIFY(air.program->shown("pnlPilotoA"));
        QCOMPARE(air.program->text("lblNomeA"), QStringLiteral("VINÍCIUS MOREIRA (Vini)"));
        QVERIFY(!air.program->ctl<Picture>("fotoPilotoA")->isEmpty());
    }

    void photoRewrittenMeanwhile_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("nameLine");
        QTest::addRow("tempos-tv") << "tempos-tv" << "lblPilotoA";
        QTest::addRow("tela-lista") << "tela-lista" << "lblNomeA";
    }
    // Another program keeps rewriting the photo file this one writes and
    // loads: every clearing still shows a whole photo and composes its lines.
    void photoRewrittenMeanwhile()
    {
        QFETCH(QString, program);
        QFETCH(QString, nameLine);
        const QString fileName = kFiles + "shared.png";
        const QSize size(1280, 960); // 3.7 MB each
        const QByteArray ours = noisePhoto(1, "png", size), theirs = noisePhoto(2, "png", size);
        air.prepare(kFiles);
        storeOddPhoto(fileName, ours);
        if (QTest::currentTestFailed())
            return;
        air.launch(program == "tempos-tv" ? temposTvProgram() : telaListaProgram());
        QTRY_COMPARE(air.console->clientCount(), 1);
        const int logLines = air.program->log().size();

        OtherProgram other(air.program->photoFolder(), fileName, theirs, ours);
        for (int run = 0; run < 6; ++run) {
            QVERIFY(air.play(QString("send Nova:@cod_pilotoA:%1@pilA:ODD ROW@\nwait 20\nsend Alinhar:@").arg(kOdd)));
            checkFailure("", logLines);
            QCOMPARE(air.program->text(qPrintable(nameLine)), "ODD ROW");
            QCOMPARE(air.program->picture("fotoPilotoA"), size);
            if (auto *cards = qobject_cast<FaceoffWindow *>(air.program->window.get()))
                cards->hideTimer().tmrEscondeTimer();
        }
        QVERIFY2(other.rewrites() > 0, "the other program wrote meanwhile");
    }

    void textsFromTheFeed_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        const QString longWord(120, QLatin1Char('W'));
        const QString longName = longWord + " " + QString(79, QLatin1Char('M'));
        QTest::addRow("markup in a name") << "pilA:<b>x</b>" << "lblPilotoA" << "<b>x</b>";
        QTest::addRow("markup and entities in a car") << "carA:<i>Opala</i> &amp; <br/>" << "lblVeiculoA" << "#7 | <i>Opala</i> &amp; <br/>";
        QTest::addRow("ampersands in a category") << "catA:Pai & Filho && Cia" << "lblCategA" << "Pai & Filho && Cia | B: 2";
        QTest::addRow("accents") << "pilA:JOÃO ÇÉLIO ÑANDÚ ÁÉÍÓÚ" << "lblPilotoA" << "JOÃO ÁÉÍÓÚ";
        QTest::addRow("200 characters in a name") << "pilA:" + longName << "lblPilotoA" << longWord + " " + QString(79, QLatin1Char('M'));
        QTest::addRow("200 characters in a car") << "carA:" + QString(200, QLatin1Char('C')) << "lblVeiculoA" << "#7 | " + QString(200, QLatin1Char('C'));
        QTest::addRow("200 characters in a category") << "catA:" + QString(200, QLatin1Char('K')) << "lblCategA" << QString(200, QLatin1Char('K')) + " | B: 2";
    }
    // Shown exactly as received, as plain text, inside the run panel; the next run is right.
    void textsFromTheFeed()
    {
        QFETCH(QString, records);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        air.start(temposTvProgram(), kFiles);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(air.play("send Nova:@num_pilotoA:7@BatA:2@pilA:ANA@carA:Opala@catA:Turbo@" + records + "@\nsend Alinhar:@"));
        auto *line = air.program->ctl<Label>(qPrintable(label));
        QCOMPARE(line->text(), shown);

        const QImage screen = air.program->grab();
        const QRect box = line->geometry().intersected(air.program->ctl("pnlTempos")->geometry());
        const auto [first, last] = inkColumns(screen, box, isWhite);
        const int written = QFontMetrics(line->font()).horizontalAdvance(shown);
        // Every character is drawn as it came: no markup is taken for formatting.
        QVERIFY2(last - first >= qMin(written, box.width()) * 7 / 10, qPrintable(QString("%1..%2 of %3").arg(first).arg(last).arg(written)));
        // Nothing is drawn below the band or beyond the window.
        for (const QPoint at : {QPoint(660, 300), QPoint(100, 250), QPoint(1319, 545)})
            QCOMPARE(screen.pixel(at), kKeyColour);
        screen.save(QDir::tempPath() + "/" + kFiles + QTest::currentDataTag() + ".png");

        playRaceUpTo(air, "pairing");
    }

    // Database texts with markup, ampersands and accents, as long as their
    // columns hold, on the cards and on the classification page.
    void textsFromTheDatabase()
    {
        air.prepare(kFiles);
        if (QTest::currentTestFailed())
            return;
        const QString name = QStringLiteral("<b>Ana</b> & Łucja ") + QString(40, QChar(0x00C9)); // 60 characters
        const QString team = QStringLiteral("Pai && Filho <script>x</script> ") + QString(68, QLatin1Char('T'));
        updateRow("update VEICULO set PILOTO = ?, APELIDO = ?, EQUIPE = ?, EMAIL = ? where CODIGO = 117",
                  {name, QStringLiteral("<i>Vini</i>"), team, QStringLiteral("<a href='x'>@vini</a>")});
        updateRow("update categoria set CATEGORIA = ? where CODIGO = 1", {QStringLiteral("<u>Dianteira</u> & Turbo")});
        if (QTest::currentTestFailed())
            return;

        air.launch(telaListaProgram());
        QTRY_COMPARE(air.console->clientCount(), 1);
        QVERIFY(air.play("send cod_pilotoA:117@cod_pilotoB:120@\nwait 20\nsend Alinhar:@"));
        QCOMPARE(air.program->text("lblNomeA"), QStringLiteral("<b>Ana</b> ") + QString(40, QChar(0x00C9)) + " (<i>Vini</i>)");
        QCOMPARE(air.program->text("lblVeiculoA"), "Chevrolet Camaro SS | " + team);
        QCOMPARE(air.program->text("Label1"), QStringLiteral("<a href='x'>@vini</a>"));
        air.program->grab().save(QDir::tempPath() + "/" + kFiles + "cards.png");

        air.program.reset(); // the run overlay on the same console and database
        air.launch(temposTvProgram());
        QTRY_COMPARE(air.console->clientCount(), 1);
        auto &overlay = static_cast<OverlayWindow &>(*air.program->window);
        air.program->tick([&] { overlay.carousel().tmrIntervaloTimer(); });
        QTRY_COMPARE(air.program->text("lblClassCat"), QStringLiteral("<u>Dianteira</u> & Turbo"));
        air.program->grab().save(QDir::tempPath() + "/" + kFiles + "classification.png");
    }
};

ZEV_TEST_MAIN(TestFaultsContent)
#include "test_faults_content.moc"
