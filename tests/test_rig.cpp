// The rig the other suites stand on: private databases with the console's schema, and the
// console double on loopback. If these drift, every suite above them lies.

#include "tools/console/consoleserver.h"
#include "tests/support/databaseserver.h"
#include "tests/support/testdb.h"

#include <QFileInfo>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Skips the current test when TestDatabase::available() reports no server. The do/while(false)
// wrapper makes the macro one statement, so it is safe after an unbraced if. Only the database
// tests call it; the console tests run without a server.
#define SKIP_WITHOUT_DATABASE()                                                         \
    do {                                                                                \
        if (!TestDatabase::available())                                                 \
            QSKIP("no test database server (ZEV_DB_PORT unset; run scripts/test.sh)"); \
    } while (false)

namespace {

// A plain blocking client, for what Qt hides: end of stream versus reset, and sending after
// the other side stopped sending.
class RawClient
{
public:
    explicit RawClient(quint16 port)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // Zero-initialised, so the fields left unset, such as the padding, are zero.
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // errno is read straight after connect(), before any other call can change it.
        // listenAgainOnSamePort relies on getting ECONNREFUSED here.
        m_connectResult = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ? 0 : errno;
    }
    // close() sets the descriptor to -1, so an explicit close() followed by destruction closes it
    // only once.
    ~RawClient() { close(); }
    // Copying is deleted because two copies would close the same descriptor.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // 0 when connected, else the errno of connect().
    int connectResult() const { return m_connectResult; }

    bool send(const QByteArray& bytes) const
    {
        // MSG_NOSIGNAL makes a send on a connection the peer has dropped return an error instead
        // of raising SIGPIPE, which would end the test process. The result is true only when one
        // call wrote every byte, so a partial write counts as failure.
        return ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // Waits up to 5 s for the next event on the stream: 0 for end of stream, a positive
    // count for data, -errno for an error, -ETIMEDOUT when nothing came.
    long readEvent() const
    {
        pollfd p{m_fd, POLLIN, 0};
        // poll() returns 0 on timeout and -1 on error; both are reported as -ETIMEDOUT.
        if (::poll(&p, 1, 5000) != 1)
            return -ETIMEDOUT;
        char buffer[256];
        // recv() returns 0 when the peer has finished sending. After a reset it fails, errno is
        // ECONNRESET, and readEvent returns -ECONNRESET, which is the value the reset row of
        // endings_data expects.
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        return n >= 0 ? long(n) : -long(errno);
    }

    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
    int m_connectResult = 0;
};

} // namespace

// QtTest runs each slot in turn and feeds each _data slot's rows to the slot with the same name.
// The first six slots need the database server; the rest need only a ConsoleServer.
class TestRig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schema_data();
    void schema();
    void privateDatabases();
    void privateServerKeepsToItsFolder();
    void blobRoundTrip_data();
    void blobRoundTrip();

    void discovery_data();
    void discovery();
    void feedRecordsAndSends();
    void endings_data();
    void endings();
    void listenAgainOnSamePort();
};

void TestRig::schema_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");

    // The two vehicle rows share this one list, so both spellings must carry the same columns.
    const QStringList vehicle{"CODIGO", "PLACA", "PILOTO", "FOTO_PILOTO", "NOME_ARQ_FOTO", "APELIDO",
                              "VEICULO", "EQUIPE", "EMAIL", "FOTO_CARRO", "NOME_ARQ_FOTO_carro"};
    QTest::addRow("ORGANIZADOR") << "ORGANIZADOR" << QStringList{"COD_EVENTO_ABERTO"};
    QTest::addRow("evento") << "evento"
                            << QStringList{"codigo", "cod_campeonato", "IMG_LOGO_EVENTO", "ARQ_LOGO_EVENTO", "data",
                                           "evento", "COMPRIMENTO_PISTA", "local"};
    QTest::addRow("campeonato") << "campeonato" << QStringList{"codigo", "campeonato"};
    QTest::addRow("categoria") << "categoria"
                               << QStringList{"CODIGO", "CATEGORIA", "COD_CAMPEONATO", "LISTA", "MATA_MATA", "SHARKTANK"};
    QTest::addRow("RESULTADOS") << "RESULTADOS"
                                << QStringList{"COD_EVENTO", "COD_CATEGORIA", "COD_VEICULO", "BATERIA", "tfinal", "status"};
    // The queries name the vehicle table in both spellings.
    QTest::addRow("VEICULO") << "VEICULO" << vehicle;
    QTest::addRow("veiculo") << "veiculo" << vehicle;
}

void TestRig::schema()
{
    SKIP_WITHOUT_DATABASE();
    QFETCH(QString, table);
    QFETCH(QStringList, columns);

    TestDatabase db;
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    QSqlQuery query(db.database());
    // "limit 0" fetches no rows, yet the record still carries every column name, so the check
    // works on empty tables. The table name is pasted in unquoted and comes only from schema_data.
    QVERIFY2(query.exec(QStringLiteral("select * from %1 limit 0").arg(table)), qPrintable(query.lastError().text()));
    const QSqlRecord record = query.record();
    QStringList present;
    for (int i = 0; i < record.count(); ++i)
        present << record.fieldName(i);
    // Letter case counts: the programs read columns by these exact names.
    for (const QString& column : columns)
        QVERIFY2(present.contains(column, Qt::CaseSensitive),
                 qPrintable(QStringLiteral("%1 lacks %2 (has %3)").arg(table, column, present.join(", "))));
}

// Each TestDatabase must get a distinct name, its own connection, data unseen by the others, and
// removal when it is destroyed.
void TestRig::privateDatabases()
{
    SKIP_WITHOUT_DATABASE();
    TestDatabase first;
    QVERIFY2(first.isValid(), qPrintable(first.errorString()));
    QString secondName;
    {
        // The inner scope destroys the second database before the final check looks for it.
        TestDatabase second;
        QVERIFY2(second.isValid(), qPrintable(second.errorString()));
        secondName = second.name();
        QVERIFY(first.name() != secondName);
        QCOMPARE(second.database().databaseName(), secondName);

        // One row goes into the first database; the count in the second must stay 0.
        QVERIFY2(first.exec("insert into VEICULO (CODIGO, PILOTO) values (1, 'Ana')"), qPrintable(first.errorString()));
        QSqlQuery count(second.database());
        QVERIFY(count.exec("select count(*) from veiculo"));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 0);

        // Failures come back as false with the server's reason, never silently.
        QVERIFY(!second.exec("select * from PILOTO_INEXISTENTE"));
        QVERIFY2(second.errorString().contains("PILOTO_INEXISTENTE", Qt::CaseInsensitive), qPrintable(second.errorString()));
        // A table name that carries a backquote and a trailing statement must make insertBlob
        // return false.
        QVERIFY(!second.insertBlob("VEICULO` (CODIGO) values (9); --", "CODIGO", 9, "FOTO_PILOTO", "x"));
    }
    // The first database's connection outlives the second, so it can check that the second's
    // database name is no longer listed.
    QSqlQuery left(first.database());
    QVERIFY(left.exec(QStringLiteral("show databases like '%1'").arg(secondName)));
    QVERIFY2(!left.next(), "the private database outlived its owner");
}

// Servers started side by side never meet in the system's temporary folder: each keeps its
// socket and temporary files in its own folder, so it starts even where that folder is unusable.
void TestRig::privateServerKeepsToItsFolder()
{
    SKIP_WITHOUT_DATABASE();
    DatabaseServer server; // its own folder comes first, from the usable temporary folder
    const QByteArray systemTemporary = qgetenv("TMPDIR");
    // TMPDIR points at a missing path only while start() runs, which shows the server's own folder
    // was fixed before start() and that start() does not depend on TMPDIR.
    qputenv("TMPDIR", "/nonexistent/zev-temporary");
    const bool started = server.start();
    // isNull() tells an unset variable from an empty one, so an unset TMPDIR is unset again rather
    // than left set to empty.
    systemTemporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", systemTemporary);
    QVERIFY2(started, qPrintable(server.errorString()));

    QString tmpdir, socket;
    {
        // A named connection leaves the default one alone. The enclosing block ends before
        // removeDatabase, so no QSqlDatabase or QSqlQuery still holds the connection when it is
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("privateServer"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(server.port());
        db.setUserName(TestDatabase::user());
        db.setPassword(TestDatabase::password());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("select @@tmpdir, @@socket")) && query.next());
        tmpdir = query.value(0).toString();
        socket = query.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("privateServer"));
    // The socket's folder is taken as the server's folder. The pid file confirms that, and the
    // temporary folder must be its "tmp" subfolder and must exist.
    const QString folder = QFileInfo(socket).absolutePath();
    QVERIFY2(QFileInfo::exists(folder + QStringLiteral("/mariadbd.pid")), qPrintable(socket)); // the server's own folder
    QCOMPARE(tmpdir, folder + QStringLiteral("/tmp"));
    QVERIFY(QFileInfo(tmpdir).isDir());
}

void TestRig::blobRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rowExists");

    QByteArray everyByte;
    // Holds each value from 0 to 255 once.
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    // 1 MiB is 1,048,576 bytes. Each byte is the low byte of (i*131) ^ (i>>8); for example, i =
    // 256 gives 0x8300 ^ 1 = 0x8301, stored as 0x01.
    QByteArray large(1 << 20, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char((i * 131) ^ (i >> 8));

    QTest::addRow("every byte value, new row") << everyByte << false;
    QTest::addRow("every byte value, existing row") << everyByte << true;
    // The explicit length of 11 keeps the embedded NUL and the final "d;--", which a C-string
    // length would cut off.
    QTest::addRow("quotes and NULs") << QByteArray("a'b\"c\\\0d;--", 11) << true;
    QTest::addRow("1 MiB photo") << large << true;
}

void TestRig::blobRoundTrip()
{
    SKIP_WITHOUT_DATABASE();
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rowExists);

    TestDatabase db;
    QVERIFY2(db.isValid(), qPrintable(db.errorString()));
    // rowExists decides whether insertBlob has to fill in an existing row for key 7 or create a
    // new one.
    if (rowExists)
        QVERIFY2(db.exec("insert into VEICULO (CODIGO, PILOTO) values (7, 'Ana')"), qPrintable(db.errorString()));
    QVERIFY2(db.insertBlob("VEICULO", "CODIGO", 7, "FOTO_PILOTO", bytes), qPrintable(db.errorString()));

    QSqlQuery query(db.database());
    QVERIFY(query.exec("select FOTO_PILOTO, PILOTO from veiculo where CODIGO = 7"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toByteArray(), bytes);
    // Ana survives only if insertBlob updated the existing row in place. A row it created has no
    // PILOTO, and a null value reads back as an empty QString.
    QCOMPARE(query.value(1).toString(), rowExists ? QStringLiteral("Ana") : QString());
    // Exactly one row, so the blob never added a duplicate row for key 7.
    QVERIFY(!query.next());
}

void TestRig::discovery_data()
{
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("pings");

    using L = QList<QByteArray>;
    // Each row gives the datagrams sent, the answers the console gives per PING, and how many
    // requests must count as PING.
    QTest::addRow("one answer") << L{"PING"} << L{"127.0.0.1"} << 1;
    QTest::addRow("answers in order") << L{"PING"} << L{"first", "second", "third"} << 1;
    QTest::addRow("empty datagram") << L{"PING"} << L{"", "127.0.0.1"} << 1;
    QTest::addRow("silent console") << L{"PING"} << L{} << 1;
    // Only the last of the four is an exact PING; a trailing newline, lower case or a doubled word
    // does not count.
    QTest::addRow("only an exact PING") << L{"PING\n", "ping", "PINGPING", "PING"} << L{"host"} << 1;
    QTest::addRow("every PING answered") << L{"PING", "PING"} << L{"a", "b"} << 2;
}

void TestRig::discovery()
{
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, pings);

    ConsoleServer console;
    QVERIFY2(console.start(), qPrintable(console.errorString()));
    QVERIFY(console.discoveryPort() != 0);
    console.setAnswers(answers);

    QUdpSocket screen;
    // Port 0 lets the system choose a free port for the screen.
    QVERIFY(screen.bind(QHostAddress::LocalHost, 0));
    for (const QByteArray& request : requests)
        QCOMPARE(screen.writeDatagram(request, QHostAddress::LocalHost, console.discoveryPort()), request.size());
    // Answers are written before the count moves, so by then they all wait at the screen.
    QTRY_COMPARE(console.pings(), pings);

    QList<QByteArray> expected;
    // Each PING gets the whole answer list again; for example, two PINGs with {a, b} expect a, b,
    // a, b.
    for (int i = 0; i < pings; ++i)
        expected += answers;
    QList<QByteArray> got;
    while (screen.hasPendingDatagrams()) {
        const QNetworkDatagram answer = screen.receiveDatagram();
        // Answers must come from the discovery port itself.
        QCOMPARE(answer.senderPort(), int(console.discoveryPort()));
        got << answer.data();
    }
    QCOMPARE(got, expected);
}

void TestRig::feedRecordsAndSends()
{
    ConsoleServer console;
    QVERIFY2(console.start(), qPrintable(console.errorString()));
    QSignalSpy connected(&console, &ConsoleServer::clientConnected);

    QTcpSocket overlay, faceoff;
    overlay.connectToHost(QHostAddress::LocalHost, console.feedPort());
    // Waiting for the first client before connecting the second fixes the order, so received(0) is
    // the overlay's and received(1) the faceoff's.
    QTRY_COMPARE(console.clientCount(), 1);
    faceoff.connectToHost(QHostAddress::LocalHost, console.feedPort());
    QTRY_COMPARE(console.clientCount(), 2);
    QCOMPARE(connected.count(), 2);

    // The two writes arrive joined, because received() gathers a client's bytes without regard to
    // how they were written.
    overlay.write("TVTempos:");
    overlay.write("Conectado");
    faceoff.write("TVPilotos:Conectado");
    QTRY_COMPARE(console.received(0), QByteArray("TVTempos:Conectado"));
    QTRY_COMPARE(console.received(1), QByteArray("TVPilotos:Conectado"));
    QCOMPARE(console.receivedAll(), QByteArray("TVTempos:ConectadoTVPilotos:Conectado"));
    // An index with no client gives an empty array.
    QCOMPARE(console.received(2), QByteArray());

    const QByteArray block("pilA:Ana@carA:Opala@Alinhar:1@");
    // One send reaches every connected client with the same bytes.
    console.send(block);
    // Bytes can arrive in pieces, so the test waits until the whole block is there.
    QTRY_COMPARE(overlay.bytesAvailable(), qint64(block.size()));
    QTRY_COMPARE(faceoff.bytesAvailable(), qint64(block.size()));
    QCOMPARE(overlay.readAll(), block);
    QCOMPARE(faceoff.readAll(), block);
}

void TestRig::endings_data()
{
    QTest::addColumn<int>("ending");
    QTest::addColumn<long>("screenSees");
    QTest::addColumn<bool>("stillListening");

    // The values 0, 1 and 2 are the case labels in endings.
    enum { HalfClose, CloseAll, Reset };
    QTest::addRow("halfClose: end of stream, farewell heard") << int(HalfClose) << 0L << true;
    QTest::addRow("closeAll: end of stream") << int(CloseAll) << 0L << false;
    QTest::addRow("reset: connection error") << int(Reset) << -long(ECONNRESET) << false;
}

// halfClose ends the console's sending side but keeps reading. The screen sees end of stream yet
// can still send its farewell, and the disconnect is counted only once the screen closes.
void TestRig::endings()
{
    QFETCH(int, ending);
    QFETCH(long, screenSees);
    QFETCH(bool, stillListening);

    ConsoleServer console;
    QVERIFY2(console.start(), qPrintable(console.errorString()));
    QSignalSpy gone(&console, &ConsoleServer::clientDisconnected);
    RawClient screen(console.feedPort());
    QCOMPARE(screen.connectResult(), 0);
    QVERIFY(screen.send("TVTempos:Conectado"));
    QTRY_COMPARE(console.received(0), QByteArray("TVTempos:Conectado"));

    switch (ending) {
    case 0: console.halfClose(); break;
    case 1: console.closeAll(); break;
    case 2: console.reset(); break;
    }
    // readEvent waits up to 5 s for end of stream, data or an error.
    QCOMPARE(screen.readEvent(), screenSees);
    QCOMPARE(console.clientCount(), stillListening ? 1 : 0);

    if (stillListening) {
        QCOMPARE(gone.count(), 0);
        QVERIFY(screen.send("PainelTV:Desconectou"));
        // received(0) keeps gathering across both sends.
        QTRY_COMPARE(console.received(0), QByteArray("TVTempos:ConectadoPainelTV:Desconectou"));
        screen.close();
        QTRY_COMPARE(console.clientCount(), 0);
    }
    // Every ending produces exactly one clientDisconnected.
    QCOMPARE(gone.count(), 1);
}

void TestRig::listenAgainOnSamePort()
{
    ConsoleServer console;
    QVERIFY2(console.start(), qPrintable(console.errorString()));
    const quint16 port = console.feedPort();

    console.stopListening();
    QVERIFY(!console.isListening());
    // The temporary client is destroyed at the end of the statement, which closes its descriptor.
    QCOMPARE(RawClient(port).connectResult(), ECONNREFUSED);

    QVERIFY2(console.listenAgain(), qPrintable(console.errorString()));
    // listenAgain must reuse the same port, not pick a new one.
    QCOMPARE(console.feedPort(), port);
    RawClient screen(port);
    QCOMPARE(screen.connectResult(), 0);
    QTRY_COMPARE(console.connectionCount(), 1);
}

// Builds a main that runs TestRig under a non-GUI application, whose event loop serves the sockets
// and the QTRY waits.
QTEST_GUILESS_MAIN(TestRig)
#include "test_rig.moc"
