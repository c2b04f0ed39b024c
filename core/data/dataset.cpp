#include "dataset.h"
#include "failure.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zev {

static QString sqlErrorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

Connection::Connection(QString name) : m_name(std::move(name))
{
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::open()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid())
        throw Failure(QStringLiteral("The MariaDB client driver (QMYSQL) is not available"));
    // An empty host means this machine. The client library takes "localhost" as
    // its local socket and ignores the port, so with a port set both go over TCP.
    const bool thisMachine = m_options.host.isEmpty()
        || (m_options.port && m_options.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
    db.setHostName(thisMachine ? QStringLiteral("127.0.0.1") : m_options.host);
    db.setPort(m_options.port ? m_options.port : -1);
    db.setDatabaseName(m_options.database);
    db.setUserName(m_options.user);
    db.setPassword(m_options.password);
    // Bounded waits: an unreachable console must not hold the screen for long,
    // and a restarted server is picked up again without a new discovery.
    db.setConnectOptions(QStringLiteral(
        "MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=20;MYSQL_OPT_WRITE_TIMEOUT=20;MYSQL_OPT_RECONNECT=1"));
    if (!db.open())
        throw Failure(sqlErrorText(db.lastError()));
}

void Connection::close()
{
    for (Dataset *dataset : std::as_const(m_datasets))
        dataset->close();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isValid())
        db.close();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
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
    QSqlDatabase db = QSqlDatabase::database(m_connection.name(), false);
    if (!db.isOpen())
        throw Failure(QStringLiteral("%1: Not connected to the database").arg(m_objectName));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(m_sql))
        throw Failure(sqlErrorText(query.lastError()));
    // Parameters are always bound, never written into the statement text.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw Failure(sqlErrorText(query.lastError()));

    const QSqlRecord record = query.record();
    m_columns.clear();
    for (int i = 0; i < record.count(); ++i)
        m_columns.insert(record.fieldName(i).toLower(), i);
    m_rows.clear();
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        m_rows.push_back(std::move(row));
    }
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
        throw Failure(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_objectName));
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
        throw Failure(QStringLiteral("%1: Field '%2' not found").arg(m_objectName, column));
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

} // namespace zev
