#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/data/sqlthread.h"
#include "core/data/stallguard.h"

#include <functional>
#include <vector>

namespace zev::data {

class Dataset;

// The database connection: a Qt SQL connection plus the datasets that run on
// it, so that closing it closes them all. The client library blocks, so it
// runs on a thread of its own; every call still waits for its answer, in
// order, but no longer than the stall guard allows: a server that stops
// answering costs a failure, not a frozen screen.
class Connection
{
public:
    struct Options
    {
        QString host;
        quint16 port = 0;
        QString database;
        QString user;
        QString password;
    };

    // A statement's result, held in memory.
    struct Table
    {
        QHash<QString, int> columns; // lower-case name -> index
        std::vector<QList<QVariant>> rows;
    };

    explicit Connection(QString objectName, StallLimits limits = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Options &options() { return m_options; }
    void setHost(const QString &host) { m_options.host = host; }
    const QString &host() const { return m_options.host; }

    void open();   // throws Failure with the server's message
    void close();  // closes every dataset on it first
    bool isOpen() const { return m_open; }
    const QString &name() const { return m_name; }
    // Why the last call failed; empty after one that did not.
    const QString &lastError() const { return m_lastError; }
    // False while the server is known not to answer: calls fail at once.
    bool answering() const;

    // Runs a statement with its integer parameters bound; a server that does not
    // answer is a failure that names `what`, any other carries the server's message.
    Table select(const QString &what, const QString &sql, const QHash<QString, int> &params);

private:
    friend class Dataset;

    template <typename Answer>
    Answer call(const QString &what, std::function<Answer()> work);
    QString notAnswering(const QString &what) const;
    QString recover();
    Options target() const;

    QString m_objectName;
    QString m_name;
    Options m_options;
    QList<Dataset *> m_datasets;
    bool m_open = false;
    QString m_lastError;
    QString m_lastStall;
    StallGuard m_guard;
    mutable QMutex m_targetLock;
    Options m_target; // what the database thread reconnects to
    SqlThread m_thread; // last: its thread ends before the rest goes
};

// A read-only query whose result is held in memory: the small cursor API that
// the screens drive (open, first, last, next, end-of-data, fields). Its
// after-scroll handler runs after every cursor move: an open that returns rows,
// every first and last (with no rows too), and every next up to the one that
// sets end-of-data; a next past that moves nothing and runs nothing.
class Dataset
{
public:
    Dataset(Connection &connection, QString objectName, QStringList sqlLines);
    ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    const QString &objectName() const { return m_objectName; }
    QString sql() const { return m_sql; }
    void setSql(const QStringList &lines);

    void setParam(const QString &name, int value);
    int param(const QString &name) const { return m_params.value(name); }

    void open();
    void close();
    bool isOpen() const { return m_open; }

    void first();
    void last();
    void next();
    bool eof() const { return m_eof; }
    int rowCount() const { return int(m_rows.size()); }

    // Without a current row (closed or empty) a field reads as empty/0/null.
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;
    int integer(const QString &column) const;
    double number(const QString &column) const;
    QByteArray blob(const QString &column) const;

    std::function<void()> afterScroll;

private:
    QVariant value(const QString &column) const;
    void requireOpen() const;
    void fireAfterScroll();

    Connection &m_connection;
    QString m_objectName;
    QString m_sql;
    QHash<QString, int> m_params;
    QHash<QString, int> m_columns; // lower-case name -> index
    std::vector<QList<QVariant>> m_rows;
    int m_cursor = -1;
    bool m_open = false;
    bool m_eof = true;
};

} // namespace zev::data
