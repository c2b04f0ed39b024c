#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// The timing console as the screens see it over the network: a discovery responder that
// answers "PING" datagrams, and a feed server that sends blocks to every connected screen
// and keeps whatever each screen sends back (greeting, farewell).
//
// It also offers the ways a real console leaves a connection, so that the screens' reactions
// can be provoked on purpose: an orderly close, a close of the sending side only (the screen
// can still say goodbye), and a reset.
class ConsoleServer : public QObject
{
    Q_OBJECT

public:
    explicit ConsoleServer(QObject* parent = nullptr);
    ~ConsoleServer() override;

    // Binds discovery (UDP) and the feed (TCP) to the address; port 0 takes a free port.
    // On failure nothing stays bound and errorString() tells why.
    bool start(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
               quint16 discoveryPort = 0, quint16 feedPort = 0);
    QString errorString() const;
    QHostAddress address() const;
    quint16 discoveryPort() const;
    quint16 feedPort() const;

    // Discovery. Every datagram that is exactly "PING" is counted and answered, to the
    // sender's address and port, with each answer in turn (an empty one is an empty
    // datagram); with no answers the ping goes unanswered. Other datagrams are ignored.
    void setAnswers(const QList<QByteArray>& answers);
    QList<QByteArray> answers() const;
    int pings() const;

    // Feed listening. New connections are refused while not listening; connections already
    // made stay. listenAgain() takes the same port as before.
    bool isListening() const;
    void stopListening();
    bool listenAgain();

    // Connections are numbered in the order they were accepted, from 0, and keep their
    // number (and what they sent) after they end.
    int connectionCount() const;
    int clientCount() const; // connections still open
    QByteArray received(int connection) const;
    QByteArray receivedAll() const; // every connection's bytes, in connection order

    // Writes the block to every open connection in one write each.
    void send(const QByteArray& block);
    // Ends the sending side of every connection: the screens see end of stream, but what
    // they send afterwards is still received.
    void halfClose();
    // Orderly close of every connection.
    void closeAll();
    // Drops every connection with a reset (RST), as a crashed console or a pulled plug
    // seen by a router would.
    void reset();

Q_SIGNALS:
    void pinged();
    // The connection's number, as for received().
    void clientConnected(int connection);
    void clientDisconnected(int connection);
    void dataReceived(int connection, const QByteArray& bytes);

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        QByteArray received;
    };

    void readDiscovery();
    void acceptClients();
    void readClient(QTcpSocket* socket);
    void dropClient(QTcpSocket* socket);
    Connection* find(QTcpSocket* socket);
    int indexOf(const Connection* c) const;

    QUdpSocket* m_discovery;
    QTcpServer* m_feed;
    QHostAddress m_address;
    quint16 m_feedPort = 0;
    QString m_error;
    QList<QByteArray> m_answers;
    int m_pings = 0;
    std::vector<Connection> m_connections;
};
