// The program shell: failures on air, one copy per program, the clock, the
// on-air label and picture rules.
#include "core/text/failure.h"
#include "core/shell/diagviews.h"
#include "core/text/failurehub.h"
#include "core/shell/form.h"
#include "core/shell/mainwindow.h"
#include "core/shell/singleinstance.h"
#include "tests/testmain.h"
#include "assets/typeface.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

using namespace zev;
using namespace zev::shell;
using namespace zev::text;

// Qt Test runs each private slot as one test case, and a slot ending in _data supplies the rows
// for the slot of the same name without that suffix.
class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A failure ends its event only: one line in the log, the next event runs.
    void failureHandlerKeepsGoing()
    {
        // Collects every message the handler receives; the test expects exactly one entry, though
        // the event loop keeps running after the throw.
        QStringList log;
        // The handler captures log by reference, so it is replaced before the test returns and log
        // goes out of scope.
        installFailureHandler([&](const QString &message) { log.append(message); });
        int after = 0;
        QTimer failing, next;
        // Single-shot so the throwing slot runs once; a repeating timer would add the message
        // again and break the exact-list comparison.
        failing.setSingleShot(true);
        // The exception leaves a slot that the event loop invoked, and the test relies on the
        // installed handler receiving it there instead of the program stopping.
        connect(&failing, &QTimer::timeout, [] { throw Failure("'abc' is not a valid integer value"); });
        connect(&next, &QTimer::timeout, [&] { ++after; });
        failing.start(0);
        // next repeats every millisecond, and waiting for two ticks shows that events went on
        // being processed after the throw, not just one already queued.
        next.start(1);
        // QTRY_VERIFY spins the event loop until the condition holds or its timeout expires, and
        // that spinning is what lets the timers fire.
        QTRY_VERIFY(after >= 2);
        QCOMPARE(log, QStringList{"'abc' is not a valid integer value"});
        // Swaps in an empty function so the lambda that refers to this test's log is not left
        // installed for later tests.
        installFailureHandler({});
    }

    // Two guards with different names both count as first, and a third with the first one's name
    // is refused, shows exactly one message box and makes the first guard emit raiseRequested.
    void secondCopyIsRefusedAndRaisesTheFirst()
    {
        SingleInstanceGuard first("ZEV - Tempos na TV");
        SingleInstanceGuard other("ZEV - Class na TV");
        QVERIFY(first.isFirst());
        QVERIFY(other.isFirst()); // different programs run side by side
        // The spy is attached before the second copy is refused, so the raise request that reaches
        // the first guard is counted.
        QSignalSpy raised(&first, &SingleInstanceGuard::raiseRequested);

        SingleInstanceGuard second("ZEV - Tempos na TV");
        QVERIFY(!second.isFirst());
        // The operator answers whatever dialog comes up, so that no dialog of
        // another kind can hold the test; only a message box is read.
        QStringList shown;
        QString shownText, shownTitle;
        // While refuseSecondCopy waits on its dialog, that dialog's event loop keeps this timer
        // firing every 20 ms, and accepting the dialog lets the call return instead of blocking
        // the test.
        QTimer operatorAnswers;
        connect(&operatorAnswers, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // Non-dialog top-level widgets and hidden dialogs are skipped, so only a dialog
                // actually on screen is answered.
                auto *dialog = qobject_cast<QDialog *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // The class name of every dialog answered is recorded, so a dialog of an
                // unexpected kind shows up in the list comparison.
                shown.append(dialog->metaObject()->className());
                if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                    shownText = box->text();
                    shownTitle = box->windowTitle();
                }
                dialog->accept();
            }
        });
        operatorAnswers.start(20);
        refuseSecondCopy("ZEV - Tempos na TV", second);
        // Stopped as soon as the call returns, so the timer cannot answer dialogs belonging to
        // another test.
        operatorAnswers.stop();
        QCOMPARE(shown, QStringList{"QMessageBox"});
        // The message text is the generic program caption, while the title is the name of the
        // refused copy.
        QCOMPARE(shownText, "ZEV - Programa de TV");
        QCOMPARE(shownTitle, "ZEV - Tempos na TV");
        // QTRY_COMPARE, because the raise request may reach the first guard through the event loop
        // after refuseSecondCopy has returned.
        QTRY_COMPARE(raised.count(), 1);
    }

    // A ten-hour day cannot grow a diagnostic memo past its bounds.
    void logViewIsBounded()
    {
        LogView view("Memo1");
        // Ten lines past kMaxLines push out the oldest ten, "0" to "9", so the first line kept is
        // "10".
        for (int i = 0; i < LogView::kMaxLines + 10; ++i)
            view.appendLine(QString::number(i));
        QCOMPARE(view.lines().size(), LogView::kMaxLines);
        QCOMPARE(view.lines().first(), QString::number(10));
        view.appendLine(QString(LogView::kMaxLineLength + 100, 'x'));
        QVERIFY(view.lines().last().startsWith(QString(LogView::kMaxLineLength, 'x') + " [... 100 more"));
        // Lines appended before show must appear in the widget's text once shown, and a line
        // appended afterwards must appear as well.
        view.show();
        QCOMPARE(view.toPlainText(), view.lines().join('\n'));
        view.appendLine("shown");
        QVERIFY(view.toPlainText().endsWith("\nshown"));
        RecordList list;
        QStringList records;
        // kMaxItems + 7 records become kMaxItems items plus one summary item that counts the 7
        // left out.
        for (int i = 0; i < RecordList::kMaxItems + 7; ++i)
            records.append(QString::number(i));
        list.replaceItems(records);
        QCOMPARE(list.count(), RecordList::kMaxItems + 1);
        QCOMPARE(list.items().last(), "[... 7 more]");
        // A second replaceItems discards the earlier list, summary included, and keeps an empty
        // record as an empty row.
        list.replaceItems({"a:1", ""});
        QCOMPARE(list.items(), (QStringList{"a:1", ""}));
        // What the view shows is what was handed over.
        const QAbstractItemModel &shown = *list.model();
        QCOMPARE(shown.rowCount(), 2);
        QCOMPARE(shown.index(0, 0).data().toString(), "a:1");
        QCOMPARE(shown.index(1, 0).data().toString(), "");
    }

    // The pattern stays; the separators are the locale's own, found in its short formats.
    void clockCaption_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("caption");
        // 09:05:59 must appear as 09:05: the seconds are dropped, not rounded up.
        const QDateTime morning(QDate(2024, 3, 5), QTime(9, 5, 59));
        // Every caption is day, month and two-digit year, then " | ", then hours and minutes; only
        // the separators follow the locale, and slash and colon are used where its short formats
        // give none or give a quoted letter.
        QTest::addRow("C: no separator in its date format, ours") << "C" << morning << "05/03/24 | 09:05";
        QTest::addRow("Brazil") << "pt_BR" << morning << "05/03/24 | 09:05";
        QTest::addRow("Brazil, afternoon") << "pt_BR" << QDateTime(QDate(2022, 4, 30), QTime(16, 47)) << "30/04/22 | 16:47";
        QTest::addRow("Portugal") << "pt_PT" << morning << "05/03/24 | 09:05";
        QTest::addRow("Germany: dotted date") << "de_DE" << morning << "05.03.24 | 09:05";
        QTest::addRow("Finland: dotted date and time") << "fi_FI" << morning << "05.03.24 | 09.05";
        QTest::addRow("Sweden: dashed date") << "sv_SE" << morning << "05-03-24 | 09:05";
        QTest::addRow("Canadian French: quoted letter in the time, ours") << "fr_CA" << morning << "05-03-24 | 09:05";
        QTest::addRow("Egypt: marks around the slash, Latin digits") << "ar_EG" << morning << "05/03/24 | 09:05";
        // Year 2000 checks that the two-digit year keeps its leading zero and that midnight reads
        // 00:00.
        QTest::addRow("year 2000") << "pt_BR" << QDateTime(QDate(2000, 12, 31), QTime(0, 0)) << "31/12/00 | 00:00";
    }
    void clockCaption()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, now);
        // "C" is mapped to QLocale::c() explicitly; every other row builds the locale from its
        // name.
        QTEST(zev::shell::clockCaption(now, locale == "C" ? QLocale::c() : QLocale(locale)), "caption");
    }

    // Automatic size keeps the left edge, or the right edge when right-aligned.
    void labelsKeepTheirAnchorEdge()
    {
        QWidget panel;
        // buildForm makes one control per row, found again by its .name; only rows with autoSize
        // set resize to their text.
        static constexpr ControlRow controls[] = {
            {.name = "right", .kind = Kind::Label, .geometry = {77, 77, 60, 20}, .fontPx = 17, .bold = true,
             .align = Align::Right, .autoSize = true},
            {.name = "left", .kind = Kind::Label, .geometry = {10, 56, 43, 16}, .fontPx = 13, .autoSize = true},
            {.name = "fixed", .kind = Kind::Label, .geometry = {11, 11, 80, 25}, .fontPx = 21},
        };
        buildForm(&panel, controls);
        auto *right = control<Label>(&panel, "right");
        right->setText("0.512");
        const int narrow = right->width();
        right->setText("100.51234");
        QVERIFY(right->width() > narrow);
        // The row has x 77 and width 60, so QRect::right() is 77 + 60 - 1 = 136, and it stays
        // there while the width grows leftwards.
        QCOMPARE(right->geometry().right(), 136); // right edge 137
        auto *left = control<Label>(&panel, "left");
        left->setText("#12 | a rather long car name");
        // Left-anchored: x stays at 10 while the width grows past the designed 43.
        QCOMPARE(left->x(), 10);
        QVERIFY(left->width() > 43);
        auto *fixed = control<Label>(&panel, "fixed");
        fixed->setText("A NAME FAR TOO LONG FOR THE BOX");
        // Without autoSize, the designed rectangle is kept even when the text overflows it.
        QCOMPARE(fixed->geometry(), QRect(11, 11, 80, 25));
    }

    // Another font refits an automatic size, keeping the anchor edge.
    void labelRefitsToItsFont()
    {
        QWidget panel;
        static constexpr ControlRow controls[] = {
            {.name = "total", .kind = Kind::Label, .geometry = {77, 77, 60, 20}, .text = "TOTAL", .fontPx = 13,
             .align = Align::Right, .autoSize = true},
        };
        buildForm(&panel, controls);
        auto *total = control<Label>(&panel, "total");
        const int narrow = total->width();
        total->setFont(onAirFont(26, true));
        QVERIFY(total->width() > narrow);
        // The same 136 as before: refitting to a larger font keeps the right edge of a
        // right-aligned label.
        QCOMPARE(total->geometry().right(), 136);
    }

    void ampersandsAndPlainText()
    {
        Label label;
        label.setFont(onAirFont(20, false));
        label.resize(200, 30);
        // The text is set before autoSize is turned on, so turning it on must fit the label to
        // text that is already there.
        label.setText("<b>A&&B</b>");
        label.setAutoSize(true);
        const QFontMetrics metrics(label.font());
        // Markup is shown as typed, and "&&" draws one ampersand.
        QVERIFY(qAbs(label.width() - metrics.horizontalAdvance("<b>A&B</b>")) <= 1);
    }

    // Every letter pair of a driver's name has a glyph in the on-air typeface.
    void noMissingGlyphs()
    {
        // Called before any layout, so that the on-air typeface is available when onAirFont is
        // laid out.
        zev::artwork::ensureTypeface();
        for (const bool bold : {false, true}) {
            // One line mixing plain letters with accented capitals and lowercase letters, laid out
            // in both weights.
            QTextLayout layout("Roberto Martins Bartolomeu ÁÉÍÓÚ ãõç ñ", onAirFont(23, bold));
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun &run : layout.glyphRuns())
                QVERIFY2(!run.glyphIndexes().contains(0), bold ? "bold" : "regular");
        }
    }

    // Opaque pictures drawn transparent leave out their bottom-left colour.
    void transparentPicture()
    {
        QImage lamp(10, 10, QImage::Format_RGB32);
        lamp.fill(Qt::white);
        // The picture is white except for one green pixel, so the bottom-left colour, white, is
        // left out and the green must remain.
        lamp.setPixel(5, 5, qRgb(0, 200, 0));
        QWidget back;
        back.resize(10, 10);
        back.setAutoFillBackground(true);
        // The magenta background shows through wherever the picture is left out, so pixel (0,0)
        // must read magenta.
        back.setPalette(QPalette(QColor(255, 0, 255)));
        Picture picture(&back);
        picture.setGeometry(0, 0, 10, 10);
        picture.setTransparent(true);
        picture.setPicture(lamp);
        const QImage shot = back.grab().toImage();
        QCOMPARE(shot.pixel(0, 0), qRgb(255, 0, 255));
        QCOMPARE(shot.pixel(5, 5), qRgb(0, 200, 0));
    }
};

ZEV_TEST_MAIN(TestShell)
#include "test_shell.moc"
