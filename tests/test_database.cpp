// The dataset layer and the data module against a real MariaDB server.
#include "tests/support/databaseserver.h"
#include "core/data/datamodule.h"
#include "core/text/failure.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

using namespace zev;
using namespace zev::data;
using namespace zev::text;

namespace {

const char *kEvent = R"(
insert into campeonato (codigo, campeonato) values (5, 'Copa'), (6, 'Outra');
insert into evento (codigo, cod_campeonato, evento, data) values (10, 5, 'Etapa 1', '2026-05-01');
insert into ORGANIZADOR (COD_EVENTO_ABERTO) values (10);
insert into categoria (CODIGO, CATEGORIA, COD_CAMPEONATO, LISTA, MATA_MATA, SHARKTANK) values
  (1, 'PRO MOD', 5, 'N', 'N', 'N'), (2, 'DIANTEIRA', 5, 'N', 'N', 'N'), (3, 'LISTADA', 5, 'S', 'N', 'N'),
  (4, 'SEM MATA', 5, 'N', NULL, 'N'), (5, 'TANQUE', 5, 'N', 'N', 'S'), (6, 'OUTRO CAMPEONATO', 6, 'N', 'N', 'N');
insert into VEICULO (CODIGO, PLACA, PILOTO) values (100, '100', 'ANA COSTA'), (101, '101', 'BETO'), (102, '102', 'CAIO');
insert into RESULTADOS (COD_EVENTO, COD_CATEGORIA, COD_VEICULO, BATERIA, tfinal, status) values
  (10, 1, 100, '1', 6.5, 'Valido'), (10, 1, 100, '2', 6.4, 'Valido'), (10, 1, 100, '3', 0, 'Valido'),
  (10, 1, 101, 'T', 5.0, 'Valido'), (10, 1, 101, '1', 7.0, 'Valido'),
  (10, 1, 102, '1', 4.0, 'Queimou'), (11, 1, 102, '1', 3.0, 'Valido');
)";

} // namespace

class TestDatabaseAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    Settings settings;

    // The failure a call ends in, and how long it held the caller.
    template <typename Call>
    static std::pair<QString, qint64> failureOf(Call call)
    {
        QElapsedTimer held;
        held.start();
        try {
            call();
        } catch (const Failure &failure) {
            return {failure.message(), held.elapsed()};
        }
        return {QString(), held.elapsed()};
    }

    bool load(const char *statements)
    {
        for (const QString &statement : QString::fromUtf8(statements).split(';', Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty() && !db->exec(statement))
                return false;
        return true;
    }

private Q_SLOTS:
    void init()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        db = std::make_unique<TestDatabase>();
        QVERIFY2(db->isValid(), qPrintable(db->errorString()));
        QVERIFY2(load(kEvent), qPrintable(db->errorString()));
        qputenv("ZEV_DB_NAME", db->name().toUtf8());
        settings = Settings::fromEnvironment();
    }
    void cleanup() { db.reset(); }

    // Discovery's re-point reads organiser, event and listed categories, and
    // the chain lands on the fastest valid time of the first category.
    void chainAfterPointing()
    {
        TDM dm({}, settings);
        dm.pointAt(QStringLiteral("127.0.0.1"));
        QCOMPARE(dm.qryEvento.integer("codigo"), 10);
        QCOMPARE(dm.qryCateg.rowCount(), 2);
        QCOMPARE(dm.qryCateg.text("CATEGORIA"), "DIANTEIRA");
        QCOMPARE(dm.qryListaPilotos.rowCount(), 0);

        dm.qryCateg.next();
        QCOMPARE(dm.qryCateg.text("CATEGORIA"), "PRO MOD");
        QCOMPARE(dm.qryListaPilotos.rowCount(), 2);
        QCOMPARE(dm.qryListaPilotos.integer("COD_VEICULO"), 100);
        QCOMPARE(dm.qryListaPilotos.number("min"), 6.4);
        QCOMPARE(dm.qryDadosVeiculo.text("PILOTO"), "ANA COSTA");
        dm.qryListaPilotos.next();
        QCOMPARE(dm.qryListaPilotos.number("min"), 7.0);
        QCOMPARE(dm.qryDadosVeiculo.text("piloto"), "BETO");
    }

    void afterScrollRules()
    {
        TDM dm({.afterScrollChain = false}, settings);
        dm.Zconet.setHost("127.0.0.1");
        dm.Zconet.open();
        Dataset &query = dm.qryCateg;
        int fired = 0;
        query.afterScroll = [&] { ++fired; };

        query.setParam("COD_CAMPEONATO", 99);
        query.open();
        QCOMPARE(fired, 0); // empty result: not run on open
        QVERIFY(query.eof());
        query.first();
        QCOMPARE(fired, 1); // moving to the first row runs it, empty or not
        QVERIFY(query.eof());
        query.last();
        QCOMPARE(fired, 2);
        query.next();
        QCOMPARE(fired, 2); // at end of data: nothing
        query.close();

        fired = 0;
        query.setParam("COD_CAMPEONATO", 5);
        query.open();
        QCOMPARE(fired, 1);
        QVERIFY(!query.eof());
        query.next();
        QCOMPARE(query.text("CATEGORIA"), "PRO MOD");
        QCOMPARE(fired, 2);
        QVERIFY(!query.eof());
        query.next(); // on the last row: stays, sets end of data, still runs
        QCOMPARE(fired, 3);
        QVERIFY(query.eof());
        QCOMPARE(query.text("CATEGORIA"), "PRO MOD");
        query.next();
        QCOMPARE(fired, 3);
        query.first();
        QCOMPARE(fired, 4);
        QVERIFY(!query.eof());
        query.last();
        QVERIFY(query.eof());
        QCOMPARE(query.text("CATEGORIA"), "PRO MOD");
    }

    void closedQuery()
    {
        TDM dm({}, settings);
        Dataset &query = dm.qryDadosVeiculo;
        QCOMPARE(query.text("PILOTO"), QString());
        QCOMPARE(query.integer("CODIGO"), 0);
        QVERIFY(query.isNull("FOTO_PILOTO"));
        QCOMPARE(query.rowCount(), 0);
        for (auto move : {&Dataset::first, &Dataset::last, &Dataset::next}) {
            try {
                (query.*move)();
                QFAIL("moving a closed query must fail");
            } catch (const Failure &failure) {
                QVERIFY(failure.message().contains("closed"));
            }
        }
        QVERIFY_THROWS_EXCEPTION(Failure, query.open()); // connection never opened
    }

    void closingTheConnectionClosesItsQueries()
    {
        TDM dm({}, settings);
        Dataset lane(dm.Zconet, "qryDadosPilotoA", vehicleQueryText());
        dm.pointAt("127.0.0.1");
        lane.setParam("CODIGO", 100);
        lane.open();
        QCOMPARE(lane.text("PILOTO"), "ANA COSTA"); // "veiculo" names the same table
        dm.pointAt("127.0.0.1");
        QVERIFY(!lane.isOpen());
        QVERIFY(dm.qryCateg.isOpen());
    }

    // A console that names itself "localhost" still reaches a server on a set port.
    void localhostWithAPort()
    {
        TDM dm({}, settings);
        dm.pointAt("localhost");
        QCOMPARE(dm.qryEvento.integer("codigo"), 10);
    }

    void missingOrganiserRow()
    {
        QVERIFY(db->exec("delete from ORGANIZADOR"));
        TDM dm({}, settings);
        dm.pointAt("127.0.0.1");
        QCOMPARE(dm.qryEvento.rowCount(), 0);
        QCOMPARE(dm.qryCateg.rowCount(), 0);
    }

    // A server that hangs with the connection open: the call is given up at
    // its deadline, the next ones fail at once while the database thread
    // waits for the server, and once it answers the same connection serves
    // again, with no new discovery.
    void hungServer()
    {
        DatabaseServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        Settings own = settings;
        own.dbPort = server.port();
        own.dbName = QStringLiteral("zev");
        TDM dm({}, own);
        dm.pointAt("127.0.0.1");
        Dataset lane(dm.Zconet, "qryDadosPilotoA", vehicleQueryText());
        lane.setParam("CODIGO", 1);

        QVERIFY2(server.pause(), qPrintable(server.errorString()));
        const auto [givenUp, held] = failureOf([&] { lane.open(); });
        QCOMPARE(givenUp, "qryDadosPilotoA: database not answering (no answer within 800 ms)");
        QVERIFY2(held < 1000, qPrintable(QString::number(held)));
        QVERIFY(!dm.Zconet.answering());
        const auto [refused, heldAgain] = failureOf([&] { lane.open(); });
        QVERIFY2(refused.startsWith("qryDadosPilotoA: database not answering ("), qPrintable(refused));
        QVERIFY2(heldAgain < 500, qPrintable(QString::number(heldAgain)));
        QCOMPARE(dm.Zconet.lastError(), refused);
        QVERIFY(!lane.isOpen());
        QVERIFY(dm.Zconet.isOpen());

        QVERIFY2(server.resume(), qPrintable(server.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(dm.Zconet.answering(), 10000);
        lane.open();
        QVERIFY(lane.isOpen());
        QVERIFY(dm.Zconet.lastError().isEmpty());
    }

    // A port that takes the connection and never greets: the connect is given
    // up at its deadline. The console's database is then found elsewhere; the
    // database thread reconnects there by itself and the next pointing works.
    void silentPort()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        Settings there = settings;
        there.dbPort = silent.serverPort();
        TDM dm({}, there);
        const auto [givenUp, held] = failureOf([&] { dm.pointAt("127.0.0.1"); });
        QCOMPARE(givenUp, "Zconet: database not answering (no answer within 800 ms)");
        QVERIFY2(held < 1000, qPrintable(QString::number(held)));
        QVERIFY(!dm.Zconet.isOpen());

        dm.Zconet.options().port = settings.dbPort;
        const auto [refused, heldAgain] = failureOf([&] { dm.pointAt("127.0.0.1"); });
        QVERIFY2(refused.startsWith("Zconet: database not answering ("), qPrintable(refused));
        QTRY_VERIFY_WITH_TIMEOUT(dm.Zconet.answering(), 10000);
        dm.pointAt("127.0.0.1");
        QCOMPARE(dm.qryEvento.integer("codigo"), 10);
    }

    // Failures that come at once (a refused login, a server that is down)
    // leave the next call free to try.
    void promptFailuresCostNothing()
    {
        Settings wrong = settings;
        wrong.dbPassword = "not the password";
        TDM dm({}, wrong);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const auto [message, held] = failureOf([&] { dm.pointAt("127.0.0.1"); });
            QVERIFY2(message.contains("Access denied"), qPrintable(message));
            QVERIFY(dm.Zconet.answering());
        }
    }

    void refusedLogin()
    {
        Settings wrong = settings;
        wrong.dbPassword = "not the password";
        TDM dm({}, wrong);
        try {
            dm.pointAt("127.0.0.1");
            QFAIL("a refused login must fail");
        } catch (const Failure &failure) {
            QVERIFY2(failure.message().contains("Access denied"), qPrintable(failure.message()));
        }
        QVERIFY_THROWS_EXCEPTION(Failure, TDM({.openAtCreation = true}, wrong));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseAccess)
#include "test_database.moc"
