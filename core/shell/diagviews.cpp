/*
 * Backs the link::Diagnostics calls with bounded views. DiagnosticViews finds four named controls
 * in a window and passes each call to one of them. LogView keeps its lines in m_lines and writes
 * to the widget only while visible; showEvent rebuilds the text from that list. RecordList swaps
 * its model's whole string list on each call.
 */
#include "core/shell/diagviews.h"
#include "core/shell/form.h"

namespace zev::shell {

LogView::LogView(const QString &firstLine, QWidget *parent) : QPlainTextEdit(parent), m_lines{firstLine}
{
    setMaximumBlockCount(kMaxLines);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setReadOnly(true);
    setPlainText(firstLine);
}

void LogView::appendLine(const QString &line)
{
    // A 5000-character line keeps its first 4096 and gains " [... 904 more characters]".
    QString kept = line.size() <= kMaxLineLength
        ? line
        : line.left(kMaxLineLength) + QStringLiteral(" [... %1 more characters]").arg(line.size() - kMaxLineLength);
    if (m_lines.size() >= kMaxLines)
        m_lines.removeFirst();
    m_lines.append(kept);
    // A hidden memo only stores the line; showEvent lays out everything stored meanwhile.
    if (isVisible())
        appendPlainText(kept);
}

void LogView::showEvent(QShowEvent *event)
{
    setPlainText(m_lines.join(QLatin1Char('\n')));
    QPlainTextEdit::showEvent(event);
}

RecordList::RecordList(QWidget *parent) : QListView(parent), m_items(new QStringListModel(this))
{
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_items);
}

void RecordList::replaceItems(const QStringList &items)
{
    if (items.size() <= kMaxItems) {
        m_items->setStringList(items);
        return;
    }
    // 6000 items show 5000 rows plus "[... 1000 more]", so the model holds at most kMaxItems + 1
    // rows.
    m_items->setStringList(items.mid(0, kMaxItems) << QStringLiteral("[... %1 more]").arg(items.size() - kMaxItems));
}

DiagnosticViews::DiagnosticViews(QWidget *window)
    : mLog(control<LogView>(window, QStringLiteral("mLog"))),
      Memo1(control<LogView>(window, QStringLiteral("Memo1"))),
      ListBox1(control<RecordList>(window, QStringLiteral("ListBox1"))),
      ListBox2(control<RecordList>(window, QStringLiteral("ListBox2")))
{
}

void DiagnosticViews::appendLog(const QString &line) { mLog->appendLine(line); }
void DiagnosticViews::appendFeed(const QString &line) { Memo1->appendLine(line); }
void DiagnosticViews::showRecords(const QStringList &records) { ListBox1->replaceItems(records); }
void DiagnosticViews::showPieces(const QStringList &pieces) { ListBox2->replaceItems(pieces); }

} // namespace zev::shell
