// The reveal and the hide tick: four panels rolled into view one after the
// other, each from its own edge over its own time with frames painted on the
// way, and taken away again by the hide tick.
#include "faceoff/faceoffwindow.h"
#include "tests/test_faceoff_rig.h"
#include "tests/testmain.h"
#include "assets/typeface.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace zev;
using namespace zev::artwork;
using namespace zev::faceoff;
using namespace zev::shell;
using namespace zev::text;
using namespace faceoffrig;

namespace {

const QStringList kOrder{"pnlLogoEvento", "pnlPilotoA", "pnlVersus", "pnlPilotoB"};

// Paint, show and hide events of the four panels, as the test sees them.
class PanelEvents : public QObject
{
public:
    explicit PanelEvents(const FaceoffWindow &window)
    {
        for (const QString &name : kOrder)
            control<QWidget>(&window, name)->installEventFilter(this);
    }
    QStringList paints;  // panel name per paint event
    QStringList changes; // "<panel> hide" / "<panel> show"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paints.append(watched->objectName());
        else if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            changes.append(watched->objectName() + (event->type() == QEvent::Show ? " show" : " hide"));
        return false;
    }
};

// The frames one reveal painted, panel by panel.
struct Frames
{
    QHash<QString, QList<QRect>> visible;
    QList<std::tuple<QString, int, qint64>> finished; // panel, frames painted, elapsed ms

    explicit Frames(RollReveal &reveal)
    {
        QObject::connect(&reveal, &RollReveal::framePainted, &reveal,
                         [this](QWidget *panel, const QRect &part) { visible[panel->objectName()].append(part); });
        QObject::connect(&reveal, &RollReveal::finished, &reveal, [this](QWidget *panel, int frames, qint64 ms) {
            finished.append({panel->objectName(), frames, ms});
        });
    }
};

} // namespace

class TestFaceoffReveal : public QObject
{
    Q_OBJECT

    QTemporaryDir photos;
    std::unique_ptr<Program> program;
    QPointer<FaceoffWindow> window;

    QWidget *panel(const QString &name) const { return control<QWidget>(window.get(), name); }

    bool allShown() const
    {
        return std::all_of(kOrder.cbegin(), kOrder.cend(), [this](const QString &name) { return panel(name)->isVisible(); });
    }

    // Cards with text and pictures, as a fill leaves them.
    void dressCards()
    {
        window->ctl<Label>("lblNomeA")->setText("Ana Souza (Aninha)");
        window->ctl<Label>("lblVeiculoA")->setText("Opala SS 76 | Equipe Trovão");
        window->ctl<Label>("Label1")->setText("Nº 1");
        window->ctl<Picture>("fotoPilotoA")->setPicture(portrait({360, 320}, kPhotoA));
        window->ctl<Picture>("imgCarroA")->setPicture(carPicture({300, 150}, kSkyA, Qt::red));
        window->ctl<Label>("lblNomeB")->setText("Bruno Lima");
        window->ctl<Label>("lblVeiculoB")->setText("Maverick V8 | Turbo Racing");
        window->ctl<Label>("Label2")->setText("Nº 2");
        window->ctl<Picture>("fotoPilotoB")->setPicture(portrait({300, 270}, kPhotoB));
        window->ctl<Picture>("imgCarroB")->setPicture(carPicture({300, 150}, kSkyB, Qt::darkGreen));
        window->ctl<Picture>("imgLogoEvento")->setPicture(logoPicture(kLogo));
    }

private Q_SLOTS:
    void initTestCase() { ensureTypeface(); }

    void init()
    {
        // Pictures and texts are put on the cards by hand: no console, no discovery.
        Settings settings = Settings::fromEnvironment();
        settings.photoFolder = photos.path();
        StartOptions shown = kScreenInTest;
        shown.creationHandler = false;
        shown.show = true;
        program = startProgram(telaListaProgram(), settings, shown);
        window = &static_cast<FaceoffWindow &>(program->window());
        window->link.TimerErro.stop();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        program.reset();
    }

    void stepsRunInOrderForTheirDurations()
    {
        Frames frames(window->reveal());
        PanelEvents events(*window);
        QElapsedTimer clock;
        clock.start();
        window->ctl<QPushButton>("btnAtualiza")->click();
        const qint64 total = clock.elapsed();

        const QList<std::chrono::milliseconds> durations{std::chrono::milliseconds(200), std::chrono::milliseconds(250),
                                                         std::chrono::milliseconds(200), std::chrono::milliseconds(250)};
        // Several frames per step prove a roll; the frame rate itself is bench/faceoff_bench's business.
        QCOMPARE(frames.finished.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const auto &[name, painted, elapsed] = frames.finished.at(i);
            QCOMPARE(name, kOrder.at(i));
            QVERIFY2(elapsed >= durations.at(i).count(), qPrintable(QString("%1 took %2 ms").arg(name).arg(elapsed)));
            QVERIFY2(painted >= 3, qPrintable(QString("%1 painted %2 frames").arg(name).arg(painted)));
        }
        QVERIFY2(total >= 900 && total < 3000, qPrintable(QString("the reveal took %1 ms").arg(total)));

        // Each panel was painted during its own step only, in the order of the steps.
        QStringList painted = events.paints;
        painted.removeDuplicates();
        QCOMPARE(painted, kOrder);
        for (const QString &name : kOrder)
            QVERIFY(events.paints.count(name) >= 3);

        QVERIFY(allShown());
        QVERIFY(window->hideTimer().timer().isActive());
        QCOMPARE(window->hideTimer().timer().interval(), 6000);
    }

    // The logo rolls down from its top edge, the cards up from their bottom
    // edge, the emblem out from its centre; each frame shows more than the last.
    void eachPanelRollsFromItsEdge()
    {
        Frames frames(window->reveal());
        window->btnAtualizaClick();
        for (const QString &name : kOrder) {
            const QRect whole = panel(name)->rect();
            const QList<QRect> parts = frames.visible.value(name);
            QVERIFY(parts.size() >= 3);
            QCOMPARE(parts.last(), whole);
            for (int i = 0; i < parts.size(); ++i) {
                const QRect part = parts.at(i);
                if (name == "pnlLogoEvento")
                    QCOMPARE(part.top(), whole.top());
                else if (name == "pnlVersus")
                    QVERIFY(qAbs(part.center().x() - whole.center().x()) <= 1 && qAbs(part.center().y() - whole.center().y()) <= 1);
                else
                    QCOMPARE(part.bottom(), whole.bottom());
                if (i > 0)
                    QVERIFY(parts.at(i).contains(parts.at(i - 1)));
            }
            QVERIFY(parts.first().height() < whole.height() / 2);
        }
    }

    // Mid-roll the visible rows show what they show at rest, where they are at
    // rest; the rest of the panel shows the key colour.
    void contentStaysInPlace()
    {
        dressCards();
        window->btnAtualizaClick();
        const QImage whole = window->grab().toImage();
        window->hideTimer().tmrEscondeTimer();

        QImage halfCard;
        QRect halfPart;
        connect(&window->reveal(), &RollReveal::framePainted, this, [&](QWidget *p, const QRect &part) {
            const bool halfway = part.height() * 2 >= p->height();
            if (p->objectName() == "pnlPilotoA" && halfCard.isNull() && halfway) {
                halfCard = window->grab().toImage();
                halfPart = part.translated(p->pos());
            }
        });
        window->btnAtualizaClick();
        QVERIFY(!halfCard.isNull());

        const QRect card = panel("pnlPilotoA")->geometry();
        QVERIFY(halfPart.height() < card.height());
        int differing = 0;
        for (int y = card.top(); y <= card.bottom(); ++y)
            for (int x = card.left(); x <= card.right(); ++x) {
                const QRgb expected = halfPart.contains(x, y) ? whole.pixel(x, y) : kKey;
                differing += halfCard.pixel(x, y) != expected;
            }
        QCOMPARE(differing, 0);
        // The logo rolled in before and stays; the later panels are not there yet.
        const QRect logo = panel("pnlLogoEvento")->geometry();
        QCOMPARE(halfCard.copy(logo), whole.copy(logo));
        for (const char *later : {"pnlVersus", "pnlPilotoB"}) {
            const QRect area = panel(later)->geometry();
            QImage expected(area.size(), halfCard.format());
            expected.fill(kKey);
            QCOMPARE(halfCard.copy(area), expected);
        }
    }

    // Each panel on show vanishes just before its own step and rolls in again;
    // the panels of later steps stay on show until their turn.
    void revealWhileShown()
    {
        window->btnAtualizaClick();
        QVERIFY(allShown());
        PanelEvents events(*window);
        QStringList shownAtFirstFrame;
        connect(&window->reveal(), &RollReveal::framePainted, this, [&](QWidget *p, const QRect &) {
            const qsizetype step = kOrder.indexOf(p->objectName());
            if (shownAtFirstFrame.size() == step)
                shownAtFirstFrame.append(QString::number(std::count_if(kOrder.cbegin(), kOrder.cend(),
                                                                       [this](const QString &n) { return panel(n)->isVisible(); })));
        });
        window->btnAtualizaClick();
        QCOMPARE(events.changes, (QStringList{"pnlLogoEvento hide", "pnlLogoEvento show", "pnlPilotoA hide", "pnlPilotoA show",
                                              "pnlVersus hide", "pnlVersus show", "pnlPilotoB hide", "pnlPilotoB show"}));
        QCOMPARE(shownAtFirstFrame, (QStringList{"4", "4", "4", "4"}));
        QVERIFY(allShown());
    }

    // A reveal does not restart a hide timer that already runs: the panels go
    // when the earlier count ends.
    void revealWhileHideTimerRuns()
    {
        window->hideTimer().arm();
        // Measured against the count as started: the timer may round its due time a little.
        const int before = window->hideTimer().timer().remainingTime();
        window->btnAtualizaClick();
        QVERIFY(window->hideTimer().timer().isActive());
        const int after = window->hideTimer().timer().remainingTime();
        QVERIFY2(after <= before - 800, qPrintable(QString("%1 ms left of %2").arg(after).arg(before)));
    }

    void hideTick_data()
    {
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<bool>("reconnected"); // a reconnect tick came before
        QTest::addRow("after a reveal") << true << true;
        QTest::addRow("while hidden") << false << true;
        QTest::addRow("before the first reconnect") << false << false;
        QTest::addRow("after a reveal, before the first reconnect") << true << false;
    }
    void hideTick()
    {
        QFETCH(bool, revealed);
        QFETCH(bool, reconnected);
        if (reconnected)
            window->afterReconnectTick();
        if (revealed)
            window->btnAtualizaClick();
        const QImage shownBefore = window->grab().toImage();
        window->hideTimer().tmrEscondeTimer();
        QVERIFY(!window->hideTimer().timer().isActive());
        QCOMPARE(window->cardsShown(), FaceoffWindow::CardsShown::No); // the next "Alinhar" may show
        for (const QString &name : kOrder)
            QVERIFY(panel(name)->isHidden());
        QImage keyOnly(window->size(), shownBefore.format());
        keyOnly.fill(kKey);
        QCOMPARE(window->grab().toImage(), keyOnly);
    }
};

ZEV_TEST_MAIN(TestFaceoffReveal)
#include "test_faceoff_reveal.moc"
