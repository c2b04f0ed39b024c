#include "core/data/dataset.h"
#include "core/text/failure.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zev::data {

namespace {

// The client library's own waits: they bound how long the database thread
// stays with a server that does not answer (the window thread waits far less,
// see StallLimits). Measured with MariaDB Connector/C 3.3: the read time-out
// is waited once per statement, the connect time-out also covers the server's
// greeting. Its automatic reconnect is left off: it adds a hidden connect
// wait when a failed statement is released, so the thread reconnects itself.
const QString kClientOptions =
    QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=2;MYSQL_OPT_READ_TIMEOUT=2;MYSQL_OPT_WRITE_TIMEOUT=2");

// Client error numbers of a connection that is gone.
const QStringList kConnectionLost{QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055")};

QString sqlErrorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

QString uniqueConnectionName(const QString &objectName)
{
    static QAtomicInt counter;
    return QStringLiteral("%1-%2").arg(objectName).arg(counter.fetchAndAddRelaxed(1));
}

// What follows runs on the database thread, where the connection lives.

QString openDatabase(const QString &name, const Connection::Options &options)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid())
        return QStringLiteral("The MariaDB client driver (QMYSQL) is not available");
    db.close();
    // An empty host means this machine. The client library takes "localhost" as
    // its local socket and ignores the port, so with a port set both go over TCP.
    const bool thisMachine = options.host.isEmpty()
        || (options.port && options.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
    db.setHostName(thisMachine ? QStringLiteral("127.0.0.1") : options.host);
    db.setPort(options.port ? options.port : -1);
    db.setDatabaseName(options.database);
    db.setUserName(options.user);
    db.setPassword(options.password);
    db.setConnectOptions(kClientOptions);
    return db.open() ? QString() : sqlErrorText(db.lastError());
}

QSqlError runStatement(QSqlDatabase &db, const QString &sql, const QHash<QString, int> &params,
                       Connection::Table &table)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return query.lastError();
    // Parameters are always bound, never written into the statement text.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        return query.lastError();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns.insert(record.fieldName(i).toLower(), i);
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        table.rows.push_back(std::move(row));
    }
    return {};
}

struct Selected
{
    QString error;
    Connection::Table table;
};

Selected selectOn(const QString &name, const QString &sql, const QHash<QString, int> &params)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // A connection lost earlier is opened again with the settings it had.
    if (!db.isOpen() && !db.open())
        return {sqlErrorText(db.lastError()), {}};
    Selected selected;
    const QSqlError error = runStatement(db, sql, params, selected.table);
    if (error.type() == QSqlError::NoError)
        return selected;
    if (kConnectionLost.contains(error.nativeErrorCode()))
        db.close();
    return {sqlErrorText(error), {}};
}

} // namespace

Connection::Connection(QString objectName, StallLimits limits)
    : m_objectName(std::move(objectName)),
      m_name(uniqueConnectionName(m_objectName)),
      m_guard(limits),
      m_thread({[name = m_name] { QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name); },
                [this] { return recover(); },
                [name = m_name] { QSqlDatabase::removeDatabase(name); }})
{
}

Connection::~Connection()
{
    close();
}

template <typename Answer>
Answer Connection::call(const QString &what, std::function<Answer()> work)
{
    if (!answering()) {
        m_lastError = notAnswering(what);
        throw text::Failure(m_lastError);
    }
    // Shared with the job: one given up fills it after this call has ended.
    auto answer = std::make_shared<Answer>();
    const StallLimits &limits = m_guard.limits();
    const SqlThread::Waited waited =
        m_thread.run([answer, work = std::move(work)] { *answer = work(); }, {limits.callMs, limits.mostMs});
    m_guard.ended(waited.idleMs, !waited.ended);
    if (!waited.ended) {
        m_lastStall = m_thread.trouble();
        m_lastError = notAnswering(what);
        throw text::Failure(m_lastError);
    }
    return std::move(*answer);
}

bool Connection::answering() const
{
    return m_thread.ready() && m_guard.admits();
}

QString Connection::notAnswering(const QString &what) const
{
    const QString trouble = m_thread.trouble();
    return QStringLiteral("%1: database not answering (%2)").arg(what, trouble.isEmpty() ? m_lastStall : trouble);
}

void Connection::open()
{
    m_open = false;
    {
        QMutexLocker lock(&m_targetLock);
        m_target = m_options;
    }
    const QString error = call<QString>(m_objectName, [name = m_name, options = m_options] {
        return openDatabase(name, options);
    });
    m_lastError = error;
    if (!error.isEmpty())
        throw text::Failure(error);
    m_open = true;
}

void Connection::close()
{
    for (Dataset *dataset : std::as_const(m_datasets))
        dataset->close();
    m_open = false;
}

Connection::Table Connection::select(const QString &what, const QString &sql, const QHash<QString, int> &params)
{
    Selected selected = call<Selected>(what, [name = m_name, sql, params] { return selectOn(name, sql, params); });
    m_lastError = selected.error;
    if (!selected.error.isEmpty())
        throw text::Failure(selected.error);
    return std::move(selected.table);
}

Connection::Options Connection::target() const
{
    QMutexLocker lock(&m_targetLock);
    return m_target;
}

// On the database thread, after a call was given up: the server answers again
// once the connection is open (again), with the settings last asked for.
QString Connection::recover()
{
    if (QSqlDatabase::database(m_name, false).isOpen())
        return {};
    return openDatabase(m_name, target());
}

Dataset::Dataset(Connection &connection, QString objectName, QStringList sqlLines)
    : m_connection(connection), m_objectName(std::move(objectName))
{
    setSql(sqlLines);
    m_connection.m_datasets.append(this);
}

Dataset::~Dataset()
{
    m_connection.m_datasets.removeAll(this);
}

void Dataset::setSql(const QStringList &lines)
{
    m_sql = lines.join(QLatin1Char('\n'));
}

void Dataset::setParam(const QString &name, int value)
{
    m_params.insert(name, value);
}

void Dataset::open()
{
    if (m_open)
        return;
    if (!m_connection.isOpen())
        throw text::Failure(QStringLiteral("%1: Not connected to the database").arg(m_objectName));
    Connection::Table table = m_connection.select(m_objectName, m_sql, m_params);
    m_columns = std::move(table.columns);
    m_rows = std::move(table.rows);
    m_open = true;
    m_cursor = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    if (!m_rows.empty())
        fireAfterScroll();
}

void Dataset::close()
{
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_cursor = -1;
    m_eof = true;
}

void Dataset::requireOpen() const
{
    if (!m_open)
        throw text::Failure(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_objectName));
}

void Dataset::first()
{
    requireOpen();
    m_cursor = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    fireAfterScroll();
}

void Dataset::last()
{
    requireOpen();
    m_cursor = int(m_rows.size()) - 1;
    m_eof = true;
    fireAfterScroll();
}

void Dataset::next()
{
    requireOpen();
    if (m_eof)
        return;
    if (m_cursor + 1 >= int(m_rows.size()))
        m_eof = true;
    else
        ++m_cursor;
    fireAfterScroll();
}

void Dataset::fireAfterScroll()
{
    if (afterScroll)
        afterScroll();
}

QVariant Dataset::value(const QString &column) const
{
    if (!m_open || m_cursor < 0)
        return {};
    const auto it = m_columns.constFind(column.toLower());
    if (it == m_columns.cend())
        throw text::Failure(QStringLiteral("%1: Field '%2' not found").arg(m_objectName, column));
    return m_rows[size_t(m_cursor)].at(*it);
}

bool Dataset::isNull(const QString &column) const
{
    return value(column).isNull();
}

QString Dataset::text(const QString &column) const
{
    return value(column).toString();
}

int Dataset::integer(const QString &column) const
{
    return value(column).toInt();
}

double Dataset::number(const QString &column) const
{
    return value(column).toDouble();
}

QByteArray Dataset::blob(const QString &column) const
{
    return value(column).toByteArray();
}

} // namespace zev::data
