#pragma once
#include "core/link/diagnostics.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QStringListModel>

namespace zev::shell {

// A diagnostic memo. Bounded, so that a ten-hour day or a flood of feed
// cannot grow the program: the oldest lines go first, and one very long line
// is cut. The lines are kept as text and laid out only while the memo is on
// screen, so a hidden memo costs nothing per record.
class LogView : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 5000;
    static constexpr int kMaxLineLength = 4096;

    explicit LogView(const QString &firstLine, QWidget *parent = nullptr);
    void appendLine(const QString &line);
    const QStringList &lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList m_lines;
};

// A hidden list of the records (or pieces) handled last, bounded likewise.
// Each record hands the model a new list whole: no item objects are made, and
// the view lays the list out only while it is on screen.
class RecordList : public QListView
{
    Q_OBJECT
public:
    static constexpr int kMaxItems = 5000;

    explicit RecordList(QWidget *parent = nullptr);
    void replaceItems(const QStringList &items);
    QStringList items() const { return m_items->stringList(); }
    int count() const { return m_items->rowCount(); }

private:
    QStringListModel *const m_items;
};

// The four views of a main window, found by their names.
class DiagnosticViews : public link::Diagnostics
{
public:
    explicit DiagnosticViews(QWidget *window);

    void appendLog(const QString &line) override;
    void appendFeed(const QString &line) override;
    void showRecords(const QStringList &records) override;
    void showPieces(const QStringList &pieces) override;

    LogView *const mLog;
    LogView *const Memo1;
    RecordList *const ListBox1;
    RecordList *const ListBox2;
};

} // namespace zev::shell
