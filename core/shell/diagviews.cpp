#include "diagviews.h"
#include "form.h"


namespace zev {

LogView::LogView(const QString &firstLine, QWidget *parent) : QPlainTextEdit(parent), m_lines{firstLine}
{
    setMaximumBlockCount(kMaxLines);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setReadOnly(true);
    setPlainText(firstLine);
}

void LogView::appendLine(const QString &line)
{
    QString kept = line.size() <= kMaxLineLength
        ? line
        : line.left(kMaxLineLength) + QStringLiteral(" [... %1 more characters]").arg(line.size() - kMaxLineLength);
    if (m_lines.size() >= kMaxLines)
        m_lines.removeFirst();
    m_lines.append(kept);
    if (isVisible())
        appendPlainText(kept);
}

void LogView::showEvent(QShowEvent *event)
{
    setPlainText(m_lines.join(QLatin1Char('\n')));
    QPlainTextEdit::showEvent(event);
}

RecordList::RecordList(QWidget *parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
}

void RecordList::replaceItems(const QStringList &items)
{
    clear();
    if (items.size() <= kMaxItems) {
        addItems(items);
        return;
    }
    addItems(items.mid(0, kMaxItems));
    addItem(QStringLiteral("[... %1 more]").arg(items.size() - kMaxItems));
}

QStringList RecordList::items() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result.append(item(i)->text());
    return result;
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

} // namespace zev
