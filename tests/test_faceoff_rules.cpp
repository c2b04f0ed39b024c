// The face-off screen's rules that need no window: the card's text lines and
// the growing visible part of a panel while it rolls in.
#include "faceoff/cardtext.h"
#include "faceoff/rollreveal.h"
#include "tests/testmain.h"

using namespace zev;
using namespace zev::faceoff;

// Registers Roll with the meta-type system, which QTest needs before Roll can be a data column in
// visiblePart_data and be read back by QFETCH.
Q_DECLARE_METATYPE(zev::faceoff::Roll)

class TestFaceoffRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nameLine_data()
    {
        QTest::addColumn<QString>("piloto");
        QTest::addColumn<QString>("apelido");
        QTest::addColumn<QString>("expected");
        QTest::addRow("one word") << "Ana" << "" << "Ana";
        // Only the first and last word are joined, so a middle name drops out.
        QTest::addRow("first and last of three") << "Ana Maria Souza" << "" << "Ana Souza";
        QTest::addRow("first and last the same") << "Ana Maria Ana" << "" << "Ana";
        // First and last words are compared with case, so "Ana" and "ANA" count as different and
        // both stay.
        QTest::addRow("same letters, other case") << "Ana ANA" << "" << "Ana ANA";
        // The nickname is added only when it has three or more characters: "BL" and "B" add
        // nothing, "Bru" does.
        QTest::addRow("nickname of two adds nothing") << "Bruno Lima" << "BL" << "Bruno Lima";
        QTest::addRow("nickname of three") << "Bruno Lima" << "Bru" << "Bruno Lima (Bru)";
        QTest::addRow("nickname of one") << "Bruno Lima" << "B" << "Bruno Lima";
        // Words are split at each space, so a leading blank makes an empty first word: "" plus " "
        // plus "Souza" gives " Souza".
        QTest::addRow("leading blank: no first word") << " Ana Souza" << "" << " Souza";
        QTest::addRow("trailing blank: no last word") << "Ana " << "" << "Ana ";
        // A tab is no separator, so "Ana\tMaria" is one word and the whole name stays as it is.
        QTest::addRow("a tab joins words") << "Ana\tMaria Souza" << "" << "Ana\tMaria Souza";
        // An empty name still gets the joining blank before the bracketed nickname.
        QTest::addRow("empty name with a nickname") << "" << "Zeca" << " (Zeca)";
        QTest::addRow("markup stays text") << "<b>Ana</b>" << "a&b" << "<b>Ana</b> (a&b)";
    }
    void nameLine()
    {
        QFETCH(QString, piloto);
        QFETCH(QString, apelido);
        QTEST(zev::faceoff::nameLine(piloto, apelido), "expected");
    }

    void vehicleLine_data()
    {
        QTest::addColumn<QString>("veiculo");
        QTest::addColumn<QString>("equipe");
        QTest::addColumn<QString>("expected");
        QTest::addRow("no team") << "Opala SS" << "" << "Opala SS";
        // The team follows the same three-character rule as the nickname, joined by " | ".
        QTest::addRow("team of two") << "Opala SS" << "RT" << "Opala SS";
        QTest::addRow("team of three") << "Opala SS" << "RTX" << "Opala SS | RTX";
        QTest::addRow("team without a car") << "" << "Turbo Racing" << " | Turbo Racing";
    }
    void vehicleLine()
    {
        QFETCH(QString, veiculo);
        QFETCH(QString, equipe);
        QTEST(zev::faceoff::vehicleLine(veiculo, equipe), "expected");
    }

    // A 386 x 620 card and a 260 x 321 emblem panel, as the screen has them.
    void visiblePart_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<Roll>("roll");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QRect>("expected");
        const QRect card(0, 0, 386, 620), emblem(0, 0, 260, 321);
        QTest::addRow("top down, start") << card << Roll::TopDown << 0.0 << QRect(0, 0, 386, 0);
        QTest::addRow("top down, half") << card << Roll::TopDown << 0.5 << QRect(0, 0, 386, 310);
        // Bottom up at 0.25 on a 620-high card: height 620 × 0.25 = 155, so the top sits at 620 −
        // 155 = 465.
        QTest::addRow("bottom up, quarter") << card << Roll::BottomUp << 0.25 << QRect(0, 465, 386, 155);
        QTest::addRow("bottom up, end") << card << Roll::BottomUp << 1.0 << card;
        // Half of 260 × 321 is 130 × 160.5, rounded to 161, then centred: x = (260 − 130) / 2 = 65
        // and y = (321 − 161) / 2 = 80.
        QTest::addRow("from the centre, half") << emblem << Roll::FromCentre << 0.5 << QRect(65, 80, 130, 161);
        QTest::addRow("from the centre, end") << emblem << Roll::FromCentre << 1.0 << emblem;
        // Progress past 1.0 is held at the whole area, so a frame that comes late never grows the
        // part beyond the panel.
        QTest::addRow("late frame stays whole") << card << Roll::BottomUp << 1.3 << card;
    }
    void visiblePart()
    {
        QFETCH(QRect, area);
        QFETCH(Roll, roll);
        QFETCH(double, progress);
        QTEST(zev::faceoff::visiblePart(area, roll, progress), "expected");
    }
};

ZEV_TEST_MAIN(TestFaceoffRules)
#include "test_faceoff_rules.moc"
