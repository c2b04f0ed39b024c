#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A private database on the test server (scripts/mariadb.sh), with the console's schema
// loaded, dropped again when the object goes. Suites can run side by side: each object
// gets a database of its own, named zev_t<pid>_<n>.
//
// The server is found through ZEV_DB_PORT on 127.0.0.1; user "zev", password
// ZEV_DB_PASSWORD or the console's default. Suites skip when available() is false:
//
//     if (!TestDatabase::available())
//         QSKIP("no test database server (ZEV_DB_PORT unset)");
//     TestDatabase db;
//     QVERIFY2(db.isValid(), qPrintable(db.errorString()));
//     QVERIFY2(db.exec("insert into VEICULO (CODIGO, PILOTO) values (7, 'Ana')"), qPrintable(db.errorString()));
//     qputenv("ZEV_DB_NAME", db.name().toUtf8()); // point the code under test at it
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool available();
    static quint16 port();
    static QString user();
    static QString password();
    // The checkout's folder, for fixtures beside the schema.
    static QString sourceDir();

    // True when the database exists and holds the schema.
    bool isValid() const;
    // Why the last failing call failed.
    QString errorString() const;

    QString name() const;
    // An open connection with the private database as its default database.
    QSqlDatabase database() const;

    // Runs one statement; false (and errorString()) when it fails.
    bool exec(const QString& sql);
    // Runs a file of statements, each ended by ";" at a line end; whole-line "--" comments
    // are skipped.
    bool execFile(const QString& path);
    // Stores bytes in a blob column of the row whose key column has the value, creating the
    // row when there is none (the key column must be the table's key). The bytes go as a
    // bound parameter, so any byte value survives.
    bool insertBlob(const QString& table, const QString& keyColumn, const QVariant& keyValue,
                    const QString& blobColumn, const QByteArray& bytes);

private:
    bool fail(const QString& what, const QString& why);

    QString m_connection;
    QString m_name;
    QString m_error;
    bool m_created = false;
    bool m_valid = false;
};
