// The network misbehaves, tempos-tv stays on air: the console vanishes
// without closing the feed (cable pulled, PC frozen) and garbage comes in on
// discovery. The suite runs in a network namespace of its own, with its own
// database server, so that dropping traffic and looking up garbage host names
// reach nothing else.
#include "tests/support/databaseserver.h"
#include "tests/support/privatenetwork.h"
#include "tests/support/samplerace.h"
#include "tests/testmain.h"
#include "core/text/text.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUdpSocket>

using namespace zev;
using namespace zev::overlay;
using namespace zev::text;

namespace {

// Before main, so that every thread of the suite lives in it.
const bool inPrivateNetwork = enterPrivateNetwork();

const QString kFiles = QStringLiteral("fltn_");

// Where garbage meets discovery.
enum class Garbage {
    QueuedBeforeAnswer, // lying in the program's socket when the next discovery starts
    LastAnswer,         // after the console's answer, within the wait
    AtTheConsole,       // sent to the console's discovery port
};

QByteArray noise(int size)
{
    QRandomGenerator random(1252);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestFaultsNetwork : public QObject
{
    Q_OBJECT

    DatabaseServer server;
    OnAir air;

    OverlayWindow &overlay() const { return static_cast<OverlayWindow &>(*air.program->window); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopback())
            QSKIP("needs a network namespace of its own (root)");
        Q_UNUSED(inPrivateNetwork);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        qputenv("ZEV_DB_PORT", QByteArray::number(server.port()));
    }
    void init() { air.start(temposTvProgram(), kFiles); }
    void cleanup()
    {
        blackHoleLoopback(false);
        air.stop();
    }

    // Nothing more comes from the console, not even a close: the feed's
    // keep-alive probes go unanswered, the connection fails, and the link
    // reconnects once the console is back.
    void consoleVanishes()
    {
        playRaceUpTo(air, "pairing");
        if (QTest::currentTestFailed())
            return;
        const qsizetype feedLines = air.program->feedLog().size();
        QElapsedTimer silence;
        silence.start();
        QVERIFY(blackHoleLoopback(true));
        QTRY_VERIFY_WITH_TIMEOUT(air.program->feedLog().mid(feedLines).contains("S Erro"), 40000);
        qInfo("dead console noticed after %lld ms of silence", silence.elapsed());
        QVERIFY(air.program->logHas("Asynchronous socket error"));
        QCOMPARE(air.program->text("lblPilotoA"), "ZECA"); // nothing changed on air meanwhile

        QVERIFY(blackHoleLoopback(false));
        QTRY_COMPARE_WITH_TIMEOUT(air.console->connectionCount(), 2, 15000);
        QTRY_COMPARE(air.console->received(1), QByteArray("TVTempos:Conectado"));
        playRaceUpTo(air, "times and the winner");
    }

    void garbageOnDiscovery_data()
    {
        QTest::addColumn<Garbage>("where");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("misleads"); // the program follows it until the console answers right
        const QList<std::pair<const char *, QByteArray>> datagrams{
            {"noise", noise(64)},
            {"oversized", QByteArray(9000, 'x')},
            {"host with a line break", "127.0.0.1\r\n"},
            {"another program's ping", "PING"},
            {"a host where no console runs", "127.0.0.3"},
        };
        for (const auto &[name, bytes] : datagrams) {
            QTest::addRow("%s, queued before the answer", name) << Garbage::QueuedBeforeAnswer << bytes << false;
            QTest::addRow("%s, as the last answer", name) << Garbage::LastAnswer << bytes << true;
        }
        QTest::addRow("noise at the console") << Garbage::AtTheConsole << noise(64) << false;
        // An empty datagram ends the wait: what came before it stands.
        QTest::addRow("empty, queued before the answer") << Garbage::QueuedBeforeAnswer << QByteArray() << false;
        QTest::addRow("empty, as the last answer") << Garbage::LastAnswer << QByteArray() << false;
    }
    // The feed drops and the next discovery meets the garbage.
    void garbageOnDiscovery()
    {
        QFETCH(Garbage, where);
        QFETCH(QByteArray, datagram);
        QFETCH(bool, misleads);
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress::LocalHost, 0));
        const quint16 programPort = overlay().link.UDPClient.localPort();
        switch (where) {
        case Garbage::QueuedBeforeAnswer:
            QCOMPARE(stranger.writeDatagram(datagram, QHostAddress::LocalHost, programPort), datagram.size());
            break;
        case Garbage::LastAnswer:
            air.console->setAnswers({"127.0.0.1", datagram});
            break;
        case Garbage::AtTheConsole:
            for (int i = 0; i < 3; ++i)
                stranger.writeDatagram(datagram, QHostAddress::LocalHost, air.console->discoveryPort());
            break;
        }
        const int pings = air.console->pings();
        air.console->closeAll();

        if (misleads) {
            // Led to a host that is not there: logged at every tick, and tried again.
            QTRY_VERIFY(air.console->pings() >= pings + 2);
            QCOMPARE(overlay().link.serverHost, decodeWindows1252(datagram.left(8192)));
            QVERIFY(overlay().link.TimerErro.isActive() || overlay().link.S_Cliente.state() != QAbstractSocket::UnconnectedState);
            QVERIFY(air.console->clientCount() == 0);
            air.console->setAnswers({"127.0.0.1"});
        }
        QTRY_COMPARE_WITH_TIMEOUT(air.console->clientCount(), 1, 15000);
        QTRY_VERIFY(air.console->received(air.console->connectionCount() - 1) == "TVTempos:Conectado");
        QCOMPARE(overlay().link.serverHost, "127.0.0.1");
        playRaceUpTo(air, "pairing");
    }
};

ZEV_TEST_MAIN(TestFaultsNetwork)
#include "test_faults_network.moc"
