/*
 * Gives each TestDatabase object a private database on the local MariaDB/MySQL server through the
 * QMYSQL driver, loads the schema file into it, and drops it again in the destructor. The
 * constructor works in a fixed order: it connects with no database, runs CREATE DATABASE, reopens
 * the connection naming the new database, then runs the schema file. Any step that fails records
 * its reason through fail() and stops, which leaves isValid() false. exec(), execFile() and
 * insertBlob() all use the named connection that database() looks up, and each failure overwrites
 * m_error, so errorString() holds the latest one.
 */
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

#ifndef ZEV_SOURCE_DIR
#error "ZEV_SOURCE_DIR must name the checkout's folder"
#endif

namespace {

// The console's password is the default of the setting, as in the programs themselves.
const char kDefaultPassword[] = "pldoKRT#83f";

// Shared by every object in the process and atomic, so objects made on different threads still get
// distinct suffixes; with pid 4321 the first object is zev_t4321_1 and the second zev_t4321_2.
std::atomic<int> g_counter{0};

// Falls back to a fixed text when the driver gives none, so an error reported through it never
// ends in an empty reason after the colon.
QString sqlError(const QSqlError& e)
{
    return e.text().isEmpty() ? QStringLiteral("unknown error") : e.text();
}

// Only names matching this pattern are spliced into insertBlob's SQL, because table and column
// names cannot be bound as parameters; a name holding a backquote, space or dash, or starting with
// a digit such as 1abc, is refused.
bool isIdentifier(const QString& s)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(s).hasMatch();
}

} // namespace

bool TestDatabase::available()
{
    return port() != 0;
}

// A result of 0 means there is no server, whether ZEV_DB_PORT is unset, not a number or above
// 65535; for example, 70000 gives 0 rather than wrapping to 4464.
quint16 TestDatabase::port()
{
    bool ok = false;
    const uint p = qEnvironmentVariable("ZEV_DB_PORT").toUInt(&ok);
    return ok && p <= 65535 ? quint16(p) : 0;
}

QString TestDatabase::user()
{
    return QStringLiteral("zev");
}

// A set but empty ZEV_DB_PASSWORD is used as it is; only an unset variable falls back to the
// built-in value.
QString TestDatabase::password()
{
    return qEnvironmentVariableIsSet("ZEV_DB_PASSWORD") ? qEnvironmentVariable("ZEV_DB_PASSWORD")
                                                        : QString::fromLatin1(kDefaultPassword);
}

QString TestDatabase::sourceDir()
{
    return QStringLiteral(ZEV_SOURCE_DIR);
}

TestDatabase::TestDatabase()
    : m_name(QStringLiteral("zev_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter))
{
    // Set before any early return so that the destructor can look the connection up; when
    // available() is false, no connection is added and the destructor returns at once.
    m_connection = QStringLiteral("testdb_") + m_name;
    if (!available()) {
        fail(QStringLiteral("connect"), QStringLiteral("ZEV_DB_PORT is not set"));
        return;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connection);
    if (!db.isValid()) {
        fail(QStringLiteral("connect"), QStringLiteral("the QMYSQL driver is not available"));
        return;
    }
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port());
    db.setUserName(user());
    db.setPassword(password());
    // Bounds the connect at five seconds, so a port with nothing answering fails the test quickly
    // instead of hanging it.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
    if (!db.open()) {
        fail(QStringLiteral("connect to 127.0.0.1:%1").arg(port()), sqlError(db.lastError()));
        return;
    }
    // The name holds only letters, digits and underscores, so backquoting it is enough; exec()
    // records any failure itself.
    if (!exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(m_name)))
        return;
    // Set right after creation so that the destructor drops the database even when the schema load
    // below fails.
    m_created = true;

    // Reopened rather than switched with USE, so that the connection names its database
    // the way the code under test will.
    db.close();
    db.setDatabaseName(m_name);
    if (!db.open()) {
        fail(QStringLiteral("open %1").arg(m_name), sqlError(db.lastError()));
        return;
    }
    // When a statement fails, m_error reads "path: statement: reason", because execFile wraps the
    // message that exec() left.
    m_valid = execFile(sourceDir() + QStringLiteral("/tests/fixtures/schema.sql"));
}

TestDatabase::~TestDatabase()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The inner scope ends this handle before removeDatabase, which warns when a connection is
        // still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        // The connection may have been closed by then, so it is reopened just to drop the
        // database; a failed drop only warns, because a destructor cannot fail the test.
        if (m_created && (db.isOpen() || db.open())) {
            QSqlQuery drop(db);
            if (!drop.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name)))
                qWarning("TestDatabase: dropping %s failed: %s", qPrintable(m_name), qPrintable(sqlError(drop.lastError())));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool TestDatabase::isValid() const
{
    return m_valid;
}

QString TestDatabase::errorString() const
{
    return m_error;
}

QString TestDatabase::name() const
{
    return m_name;
}

QSqlDatabase TestDatabase::database() const
{
    // Passing false stops Qt from opening the connection on lookup, so callers see its real state;
    // exec() and insertBlob() check isOpen() themselves.
    return QSqlDatabase::database(m_connection, false);
}

bool TestDatabase::exec(const QString& sql)
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return fail(sql, QStringLiteral("not connected"));
    QSqlQuery query(db);
    if (!query.exec(sql))
        return fail(sql, sqlError(query.lastError()));
    return true;
}

// A statement ends at a line whose trimmed text ends in ';'. For example, "CREATE TABLE a (", "x
// INT" and ");" are collected into one statement, which is trimmed, stripped of its final ';' and
// run once. A ';' in the middle of a line does not split a statement.
bool TestDatabase::execFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(path, file.errorString());

    QString statement;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // Only whole-line comments are dropped; a "--" after code on the same line stays in the
        // statement.
        if (trimmed.startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            statement = statement.trimmed();
            statement.chop(1);
            if (!exec(statement))
                return fail(path, m_error);
            statement.clear();
        }
    }
    // Text after the last ';' still runs as one statement; a file holding only blank or comment
    // lines runs nothing and succeeds.
    if (!statement.trimmed().isEmpty() && !exec(statement))
        return fail(path, m_error);
    return true;
}

bool TestDatabase::insertBlob(const QString& table, const QString& keyColumn, const QVariant& keyValue,
                              const QString& blobColumn, const QByteArray& bytes)
{
    for (const QString& name : {table, keyColumn, blobColumn}) {
        if (!isIdentifier(name))
            return fail(QStringLiteral("insertBlob"), QStringLiteral("'%1' is not a plain table or column name").arg(name));
    }
    QSqlDatabase db = database();
    if (!db.isOpen())
        return fail(QStringLiteral("insertBlob"), QStringLiteral("not connected"));

    QSqlQuery query(db);
    // ON DUPLICATE KEY UPDATE turns a repeated key into an overwrite of the blob column, so two
    // calls with the same key leave one row holding the second bytes.
    const QString sql = QStringLiteral("INSERT INTO `%1` (`%2`, `%3`) VALUES (?, ?) "
                                       "ON DUPLICATE KEY UPDATE `%3` = VALUES(`%3`)")
                            .arg(table, keyColumn, blobColumn);
    if (!query.prepare(sql))
        return fail(sql, sqlError(query.lastError()));
    query.addBindValue(keyValue);
    query.addBindValue(bytes);
    if (!query.exec())
        return fail(sql, sqlError(query.lastError()));
    return true;
}

bool TestDatabase::fail(const QString& what, const QString& why)
{
    // Each call replaces the previous message, and returning false lets callers write "return
    // fail(...)".
    m_error = what + QStringLiteral(": ") + why;
    return false;
}
