// Details a crew sees on every screen: intervals kept to the millisecond, and
// text on the key colour that the keyer cuts out cleanly, with no pink fringe.
#include "faceoff/faceoffprogram.h"
#include "tests/support/headlessapp.h"
#include "overlay/overlayprogram.h"
#include "tests/test_overlay_rig.h"

#include <QStyle>
#include <QStyleOptionButton>

using namespace zev;
using namespace zev::faceoff;
using namespace zev::shell;
using namespace zev::text;

namespace {

// A program's main window as its entry point builds it, without a console:
// no connection, no creation handler.
struct Screen
{
    explicit Screen(const QString &program)
    {
        ProgramProfile profile = program == "tela-lista" ? telaListaProgram() : overlayProfile(::overlayProgram(program));
        profile.data.openAtCreation = false;
        Settings settings = Settings::fromEnvironment();
        settings.photoFolder = photos.path();
        StartOptions options = kScreenInTest;
        options.creationHandler = false;
        started = startProgram(profile, settings, options);
        window = &started->window();
    }

    QTemporaryDir photos;
    std::unique_ptr<Program> started;
    MainWindow *window = nullptr;
};

// Where a control draws its text, in window coordinates: a check box's caption
// beside its indicator, a label's whole box.
QRect textArea(const QWidget *control, const QWidget *window)
{
    QRect area = control->rect();
    if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    return area.translated(control->mapTo(window, QPoint(0, 0)));
}

QImage shot(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestScreenDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's coarse timers may be 5 % off: the cards could hide after 5.7 s, the pages start after 57 s.
    void timersArePrecise_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("timer");
        QTest::addColumn<int>("intervalMs");
        for (const char *program : {"tempos-tv", "tempos-tv-v3", "class-tv"}) {
            QTest::addRow("%s clock", program) << program << "tmrHora" << 1000;
            QTest::addRow("%s idle timer", program) << program << "tmrIntervalo" << 60000;
            QTest::addRow("%s page timer", program) << program << "tmrResult" << 100;
        }
        QTest::addRow("tela-lista hide timer") << "tela-lista" << "tmrEsconde" << 6000;
    }
    void timersArePrecise()
    {
        QFETCH(QString, program);
        QFETCH(QString, timer);
        const Screen screen(program);
        const auto *found = screen.window->findChild<QTimer *>(timer);
        QVERIFY2(found, qPrintable(timer));
        QCOMPARE(found->timerType(), Qt::PreciseTimer);
        QTEST(found->interval(), "intervalMs");
    }

    // After a run, every pixel of a text on the key colour is the key colour or
    // the text's own colour; text on artwork keeps the blended edge that smooths it.
    void textOnTheKeyColourHasNoFringe_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("onKeyColour");
        QTest::addRow("bar: caption R.T.") << "tempos-tv-v3" << "lblERT" << true;
        QTest::addRow("bar: caption TOTAL, right") << "tempos-tv-v3" << "lblDFim" << true;
        QTest::addRow("bar: vehicle line B") << "tempos-tv-v3" << "lblVeiculoB" << true;
        QTest::addRow("bar: camera box caption") << "tempos-tv-v3" << "ckCameraPos" << true;
        QTest::addRow("run overlay: camera box caption") << "tempos-tv" << "ckCameraPos" << true;
        QTest::addRow("bar: name A, on its cell") << "tempos-tv-v3" << "lblPilotoA" << false;
        QTest::addRow("bar: reaction A, on its cell") << "tempos-tv-v3" << "lblReaA" << false;
        QTest::addRow("bar: status B, on its cell") << "tempos-tv-v3" << "lblStatusB" << false;
        QTest::addRow("run overlay: caption R.T., on its box") << "tempos-tv" << "lblERT" << false;
    }
    void textOnTheKeyColourHasNoFringe()
    {
        QFETCH(QString, program);
        QFETCH(QString, control);
        QFETCH(bool, onKeyColour);
        OverlayRig rig(::overlayProgram(program), false);
        rig.feed("num_pilotoB:1977@carB:Maverick V8@pilA:ANA COSTA@apelidoA:Foguete@catB:OPALA 6CC@BatB:3@Alinhar:"
                 "@RA:0.512@FA:7.383@FB:7.441@GanhaA:@DesclassB:@posA:1@posB:6");
        QWidget *window = rig.window.get();
        QWidget *text = rig.ctl(qPrintable(control));
        QVERIFY(text->isVisibleTo(window));
        const QRect area = textArea(text, window);
        const QImage drawn = shot(window);
        text->hide();
        const QImage under = shot(window);

        QSet<QRgb> inks; // the colours the text put where something else was
        bool onlyKeyUnder = true;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (drawn.pixel(x, y) != under.pixel(x, y)) {
                    inks.insert(drawn.pixel(x, y));
                    onlyKeyUnder &= under.pixel(x, y) == kKeyColour;
                }
        QVERIFY2(!inks.isEmpty(), "no text drawn");
        QCOMPARE(onlyKeyUnder, onKeyColour);
        if (onKeyColour)
            QVERIFY2(inks.size() == 1, qPrintable(QStringLiteral("%1 colours: a fringe").arg(inks.size())));
        else
            QVERIFY2(inks.size() > 4, qPrintable(QStringLiteral("%1 colours: not smoothed").arg(inks.size())));
    }
};

int main(int argc, char **argv)
{
    HeadlessApplication app(argc, argv);
    TestScreenDetails test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_details.moc"
