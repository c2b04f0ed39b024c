// zevctl render against the sample event in a private database: each picture
// it writes is, pixel for pixel, a grab of the program started by the test rig
// and brought to the same state by the console double (the same records, the
// same ticks). The tool runs as the crew runs it, as a process.
//
// A glyph's outline depends on what the process drew before it (the typeface's
// state is shared within a process), so a program is compared only when it is
// the first this process starts, as it is on air and in the tool: CTest runs
// each comparison in a process of its own (tests/CMakeLists.txt).
#include "tests/support/fillkeycheck.h"
#include "tests/support/onscreen.h"
#include "tests/support/programrig.h"
#include "tools/zevctl/render.h"
#include "tests/testmain.h"

#include <QDir>
#include <QProcess>

using namespace zev;
using namespace zev::faceoff;
using namespace zev::link;
using namespace zev::overlay;
using namespace zev::shell;
using namespace zev::ctl;

namespace {

// The pairing of run 1 of the sample race day as the console announces it,
// with the category and heat of each vehicle's last run at the open event.
const QStringList kPairing{
    "cod_pilotoA:101@num_pilotoA:7@pilA:ZECA@apelidoA:@carA:VW Gol GTI@catA:Dianteira Turbo@BatA:4@",
    "cod_pilotoB:102@num_pilotoB:12@pilB:ANA PAULA FERREIRA@apelidoB:Paulinha@carB:Fiat Uno Turbo@"
    "catB:Dianteira Turbo@BatB:4@",
    "Alinhar:@",
};

// The rest of run 1; the tool is given it one record a line.
const QString kTimes = QStringLiteral("APS-HIGH:@BPS-HIGH:@e_AA-HIGH:@e_BA-HIGH:@Largada:@sA_Verde:@sB_Verde:@"
                                      "RA:0.087@APS-LOW:@e_AA-LOW:@RB:0.134@BPS-LOW:@e_BA-LOW:@PA:1.182@PB:1.241@"
                                      "CA:3.652@CB:3.790@TPA:6.412@VA:192.4@TPB:6.618@VB:187.9@FA:6.499@FB:6.752@"
                                      "GanhaA:@posA:2@posB:5@");

// The classification pages of the sample event, in their order on air.
const QList<std::pair<const char *, const char *>> kPages{
    {"dianteira-turbo-1", "Dianteira Turbo"}, {"forca-livre-2", "Força Livre"},   {"original-1-0-3", "Original 1.0"},
    {"pro-mod-4", "Pro Mod"},                 {"street-turbo-5", "Street Turbo"}, {"traseira-aspirado-6", "Traseira Aspirado"},
};

// What the operator does before going on air, as the tool does it.
enum class SetUp { None, Click, ClickAndDoubleClick };

struct Screen
{
    const char *name;
    ProgramProfile (*profile)();
    SetUp setUp;
};

const Screen kScreens[] = {
    {"tempos-tv", [] { return overlayProgram(QStringLiteral("tempos-tv"), temposTvVariant()); }, SetUp::Click},
    {"tempos-tv-v3", [] { return overlayProgram(QStringLiteral("tempos-tv-v3"), temposTvV3Variant()); },
     SetUp::ClickAndDoubleClick},
    {"class-tv", [] { return overlayProgram(QStringLiteral("class-tv"), classTvVariant()); }, SetUp::None},
    {"tela-lista", &telaListaProgram, SetUp::None},
};

const Screen &screenNamed(const QString &name)
{
    for (const Screen &screen : kScreens)
        if (name == QLatin1String(screen.name))
            return screen;
    qFatal("no screen %s", qPrintable(name));
}

struct Run
{
    int exitCode = -1;
    QString out, err;
};

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Empty when the two are the same pixel for pixel, else where they differ.
QString difference(const QImage &rendered, const QImage &grabbed)
{
    if (rendered.isNull() || rendered.size() != grabbed.size())
        return QStringLiteral("sizes differ: %1x%2 against %3x%4")
            .arg(rendered.width()).arg(rendered.height()).arg(grabbed.width()).arg(grabbed.height());
    const QImage a = rgb(rendered), b = rgb(grabbed);
    QRect box;
    int pixels = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
                ++pixels;
            }
    return pixels == 0 ? QString()
                       : QStringLiteral("%1 pixels differ, within %2,%3 %4x%5")
                             .arg(pixels).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

bool isKeyColour(QRgb pixel)
{
    return (pixel & RGB_MASK) == (kKeyColour & RGB_MASK);
}

QString minuteNow()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

} // namespace

class TestZevctlRender : public QObject
{
    Q_OBJECT

    QTemporaryDir runtime;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ThreadedConsole> console;
    std::unique_ptr<ConsolePlayer> player;
    int programsStarted = 0;

    // The tool, told where the console's database is. Options go after the
    // subcommand's name, so that the usage cases stay as written.
    Run zevctl(QStringList arguments, const QString &database = {})
    {
        const QStringList console{"--host", "127.0.0.1", "--port", QString::number(TestDatabase::port())};
        arguments = arguments.mid(0, 2) + console + arguments.mid(2);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZEV_DB_NAME", database.isEmpty() ? db->name() : database);
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + "/zevctl", arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished(5000);
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // A program as the rig starts it, on the console double's feed, set up
    // by the operator; null after a failed check.
    std::unique_ptr<ProgramRig> start(const Screen &screen, QTemporaryDir &photos)
    {
        ++programsStarted;
        auto program = std::make_unique<ProgramRig>(screen.profile(), loopbackSettings(*console, db->name(), photos.path()));
        if (!QTest::qWaitFor([&] { return program->window->link.state() == LinkState::Connected; }, 10000)) {
            qWarning("%s did not connect to the console double", screen.name);
            return {};
        }
        if (screen.setUp != SetUp::None) {
            auto *run = static_cast<OverlayWindow *>(program->window.data());
            run->imgFundoClick();
            if (screen.setUp == SetUp::ClickAndDoubleClick)
                run->imgFundoDblClick();
        }
        return program;
    }

    bool play(ProgramRig &program, const QStringList &blocks)
    {
        return program.play(*player, QStringLiteral("send ") + blocks.join(QStringLiteral("\nsend ")));
    }

    // The picture as the running program shows it, its clock (where it has one) ticked.
    static QImage grab(ProgramRig &program)
    {
        if (program.window->tmrHora.isActive())
            program.window->tmrHoraTimer();
        return program.grab();
    }

    // Empty when this test can compare: a database, and no program started before in this process.
    QString cannotCompare() const
    {
        if (!db)
            return QStringLiteral("no test database server (ZEV_DB_PORT unset)");
        if (programsStarted > 0)
            return QStringLiteral("a program has run in this process before: run the comparison alone, as CTest does");
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/zevctl"))
            QSKIP("zevctl is not built");
        // A runtime folder of the suite's own, as a desktop session has one.
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        if (!TestDatabase::available())
            return;
        db = std::make_unique<TestDatabase>();
        QVERIFY2(db->isValid(), qPrintable(db->errorString()));
        QVERIFY(loadSampleEvent(*db, "render_"));
        // The lead of Dianteira Turbo is a tie, which the server may list in
        // either order from one query to the next: the test compares two.
        QVERIFY(db->exec("update RESULTADOS set tfinal = 6.211 where COD_VEICULO = 102 and tfinal = 6.210"));
        console = std::make_unique<ThreadedConsole>();
        QVERIFY(console->start());
        console->setAnswers({"127.0.0.1"});
        player = std::make_unique<ConsolePlayer>(*console);
    }

    void pairing_data();
    void pairing();
    void classification_data();
    void classification();
    void fieldSheet();
    void hostileRows();
    void fileNameParts_data();
    void fileNameParts();
    void tool_data();
    void tool();
};

void TestZevctlRender::pairing_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *screen : {"tempos-tv", "tempos-tv-v3", "tela-lista"})
        QTest::addRow("%s", screen) << screen;
}

// A pairing with its times as each program shows it; and with --transparent,
// the same screen with true alpha, as a keyer's fill and key would show it.
void TestZevctlRender::pairing()
{
    QFETCH(QString, screen);
    if (const QString why = cannotCompare(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir out, clear, photos;
    QFile times(out.filePath("times.txt"));
    QVERIFY(times.open(QIODevice::WriteOnly));
    times.write(QString(kTimes).replace('@', '\n').toUtf8());
    times.close();
    const QString file = screen + ".png";
    std::unique_ptr<ProgramRig> program;

    // Renders and grab show their clocks: all within one minute, or once more.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const QString minute = minuteNow();
        for (QTemporaryDir *dir : {&out, &clear}) {
            QStringList arguments{"render", "pairing", "101", "102", "--times", times.fileName(), "--out", dir->path()};
            if (dir == &clear)
                arguments << "--transparent";
            const Run run = zevctl(arguments);
            QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err)); // nothing logged, nothing warned
            QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts).size(), 3);
            QVERIFY2(run.out.split('\n').contains(dir->filePath(file)), qPrintable(run.out));
        }
        if (!program) {
            program = start(screenNamed(screen), photos);
            QVERIFY(program);
            QVERIFY(play(*program, kPairing + QStringList{kTimes}));
        }
        const QString differs = difference(QImage(out.filePath(file)), grab(*program));
        if (minuteNow() == minute) {
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
            const QImage keyColour = rgb(QImage(out.filePath(file))), alpha(clear.filePath(file));
            QVERIFY(alpha.hasAlphaChannel());
            fillkey::checkAgainstKeyColour(keyColour, QRegion(keyColour.rect()), fillkey::splitAlpha(alpha));
            break;
        }
    }
    QVERIFY(onscreen::count(QImage(out.filePath("tempos-tv.png")), QRect(0, 0, 1320, 551), isKeyColour) > 100000);
    // The bar alone goes on air.
    QCOMPARE(QImage(out.filePath("tempos-tv-v3.png")).height(), 104);
}

void TestZevctlRender::classification_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *screen : {"tempos-tv", "class-tv"})
        QTest::addRow("%s", screen) << screen;
}

// Every page, named after its category and its place on air, as each
// program shows it once its idle and page ticks have come.
void TestZevctlRender::classification()
{
    QFETCH(QString, screen);
    if (const QString why = cannotCompare(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir out, photos;
    const Run run = zevctl({"render", "classification", "--out", out.path()});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err)); // nothing logged, nothing warned
    QStringList expected;
    for (const char *program : {"class-tv", "tempos-tv"})
        for (const auto &[page, category] : kPages)
            expected << QStringLiteral("%1-%2.png").arg(QLatin1String(program), QLatin1String(page));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), expected);

    const std::unique_ptr<ProgramRig> program = start(screenNamed(screen), photos);
    QVERIFY(program);
    Carousel &carousel = static_cast<OverlayWindow *>(program->window.data())->carousel();
    carousel.tmrIntervaloTimer();
    for (const auto &[page, category] : kPages) {
        carousel.tmrResultTimer();
        QCOMPARE(program->text("lblClassCat"), QString::fromUtf8(category));
        const QString file = out.filePath(QStringLiteral("%1-%2.png").arg(screen, QLatin1String(page)));
        const QString differs = difference(QImage(file), grab(*program));
        QVERIFY2(differs.isEmpty(), qPrintable(file + ": " + differs));
    }
}

// A cell per vehicle: its lane panel and card as the programs show them
// after the pairing it ran in, two vehicles a pairing in the order of codes.
// The tool draws both programs in one process, tempos-tv first, as here.
void TestZevctlRender::fieldSheet()
{
    if (const QString why = cannotCompare(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir out, photos;
    const Run run = zevctl({"render", "field", "--out", out.path()});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err)); // nothing logged, nothing warned
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"field.png"});
    const QImage sheet = rgb(QImage(out.filePath("field.png")));

    QList<QImage> lanePanels, cards;
    for (const char *name : {"tempos-tv", "tela-lista"}) {
        const std::unique_ptr<ProgramRig> program = start(screenNamed(name), photos);
        QVERIFY(program);
        QVERIFY(play(*program, kPairing));
        const QImage picture = grab(*program);
        const bool lanes = qstrcmp(name, "tempos-tv") == 0;
        for (const Lane lane : kBothLanes)
            (lanes ? lanePanels : cards) << picture.copy(lanes ? lanePanelRect(lane) : cardRect(lane));
    }
    const int vehicles = int(sim::sampleEvent().vehicles.size());
    const FieldSheet layout(lanePanels[0].size().expandedTo(lanePanels[1].size()), cards[0].size().expandedTo(cards[1].size()),
                            vehicles);
    QCOMPARE(sheet.size(), layout.size());
    for (int cell = 0; cell < 2; ++cell) {
        const QRect lane(layout.laneAt(cell).topLeft(), lanePanels[cell].size());
        QVERIFY2(difference(sheet.copy(lane), lanePanels[cell]).isEmpty(), qPrintable(QString::number(cell)));
        const QRect card(layout.cardAt(cell).topLeft(), cards[cell].size());
        QVERIFY2(difference(sheet.copy(card), cards[cell]).isEmpty(), qPrintable(QString::number(cell)));
    }
    // Every cell holds a lane panel and a card, each with its key colour.
    for (int cell = 0; cell < vehicles; ++cell)
        for (const QRect &part : {layout.laneAt(cell), layout.cardAt(cell)}) {
            const int keyed = onscreen::count(sheet, part, isKeyColour);
            QVERIFY2(keyed > 0 && keyed < part.width() * part.height() / 2, qPrintable(QString::number(cell)));
        }
}

// Outside text from the database: a category name makes a plain file name in
// the folder asked for, and a photo that cannot be written shows as none, its
// failure told once, as the program logged it.
void TestZevctlRender::hostileRows()
{
    if (!db)
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    TestDatabase hostile;
    QVERIFY(loadSampleEvent(hostile, "hostile_"));
    QVERIFY(hostile.exec("update categoria set CATEGORIA='../../Zé/Turbo*' where CODIGO=5"));
    QVERIFY(hostile.exec("update VEICULO set NOME_ARQ_FOTO='../escape.png' where CODIGO=101"));
    QTemporaryDir parent;
    const QString out = parent.filePath("pages");
    Run run = zevctl({"render", "classification", "../../Zé/Turbo*", "--out", out}, hostile.name());
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), QStringList({"class-tv-ze-turbo-1.png", "tempos-tv-ze-turbo-1.png"}));

    run = zevctl({"render", "pairing", "101", "102", "--screen", "tempos-tv", "--out", out}, hostile.name());
    QCOMPARE(run.exitCode, 0);
    const QStringList told = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith("zevctl render pairing: logged by tempos-tv: Cannot create file") && told[0].contains("escape.png"),
             qPrintable(run.err));
    QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"pages"});
}

void TestZevctlRender::fileNameParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addRow("accents") << "Força Livre" << "forca-livre";
    QTest::addRow("path") << "../../etc/passwd" << "etc-passwd";
    QTest::addRow("absolute, with a drive") << "C:\\Temp\\x" << "c-temp-x";
    QTest::addRow("dots") << ".." << "";
    QTest::addRow("blank") << "   " << "";
    QTest::addRow("other scripts") << "Категория 1" << "1";
    QTest::addRow("long") << QString(80, 'a') << QString(48, 'a');
}

void TestZevctlRender::fileNameParts()
{
    QFETCH(QString, text);
    QTEST(fileNamePart(text), "part");
}

void TestZevctlRender::tool_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::addRow("render's help") << QStringList{"render", "--help"} << 0 << "classification";
    QTest::addRow("pairing's help") << QStringList{"render", "pairing", "--help"} << 0 << "--times";
    QTest::addRow("field's help") << QStringList{"render", "field", "--help"} << 0 << "field.png";
    QTest::addRow("one category, any letter case")
        << QStringList{"render", "classification", "PRO mod"} << 0 << "class-tv-pro-mod-4.png";
    QTest::addRow("one program") << QStringList{"render", "pairing", "101", "102", "--screen", "tela-lista"} << 0
                                 << "tela-lista.png";
    QTest::addRow("unknown vehicle") << QStringList{"render", "pairing", "101", "999"} << 2 << "no vehicle with code 999";
    QTest::addRow("unknown category") << QStringList{"render", "classification", "Fórmula 1"} << 2 << "no page for \"Fórmula 1\"";
    QTest::addRow("one vehicle") << QStringList{"render", "pairing", "101"} << 64 << "expects A B";
    QTest::addRow("not a code") << QStringList{"render", "pairing", "101", "ZECA"} << 64 << "vehicle codes";
    QTest::addRow("no such program") << QStringList{"render", "pairing", "101", "102", "--screen", "class-tv"} << 64
                                     << "--screen takes one of";
    QTest::addRow("no such screen") << QStringList{"render", "podium"} << 64 << "no command \"podium\"";
}

// The tool as the crew runs it: what it says, its exit code, and the files it
// wrote, none after a failure.
void TestZevctlRender::tool()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    if (!db)
        QSKIP("no test database server (ZEV_DB_PORT unset)");
    QTemporaryDir out;
    if (!arguments.contains("--help") && arguments.size() > 2)
        arguments << "--out" << out.path();
    const Run run = zevctl(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(says), qPrintable(run.out + run.err));
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    if (exitCode == 0 && !arguments.contains("--help"))
        QCOMPARE(written.size(), int(run.out.split('\n', Qt::SkipEmptyParts).size()));
    else
        QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
}

ZEV_TEST_MAIN(TestZevctlRender)
#include "test_zevctl_render.moc"
