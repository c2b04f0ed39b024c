#pragma once
#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLocalServer>
#include <QStringList>

#include <functional>
#include <utility>

namespace zev::shell {

class MainWindow;

// What a running program tells the crew's `zevctl status` about itself. Only
// state the program already keeps goes in: filling it never waits on the
// console, the database or a file.
struct StatusSnapshot
{
    QString consoleHost;
    bool consoleConnected = false;
    qint64 connectedForMs = 0;
    qint64 records = 0;
    qint64 lastRecordAgeMs = -1;   // -1: no record yet
    bool databaseReachable = false;
    QString databaseError;         // the connection's last error, empty when none
    QStringList onAir;             // the display panels shown now
    QString output = QStringLiteral("key-colour"); // or "fill-key": what the mixer is fed
    QStringList timers;            // running timers, by name
    QList<std::pair<QString, QStringList>> diagnostics; // view name, its last lines

    QJsonObject toJson() const;
};

// The feed's comings and goings as they happen, so that a snapshot can say
// for how long the console has been connected and how old the last record
// is. Every note is a few assignments: cheap enough for the record loop.
class LinkActivity : public QObject
{
    Q_OBJECT
public:
    explicit LinkActivity(QObject *parent = nullptr);

    // Notes the connection's state from the socket's own signals.
    void follow(QAbstractSocket *feed);
    void connected(const QString &host);
    void disconnected();
    void record();

    void fill(StatusSnapshot &snapshot) const;

private:
    QString m_host;
    QElapsedTimer m_connectedSince;
    QElapsedTimer m_lastRecord;
    qint64 m_records = 0;
};

// A main window's state: link and database, which of the named display
// panels are shown, the running timers (the window's own and the reconnect
// tick) and the last lines of the diagnostic views.
StatusSnapshot snapshotOf(const MainWindow &window, const LinkActivity &activity, const QStringList &displayPanels);

// Answers each connection on a local socket with one JSON document of the
// program's state, then closes it. The socket lives in the user's runtime
// folder ("zev/<program>-<pid>"), open to this user only; nothing is read
// from the client, so no request can change the program. Answers are
// written without waiting (Qt sends them from the event loop), clients and
// bytes are bounded, and a burst of clients shares one snapshot.
class StatusServer : public QObject
{
    Q_OBJECT
public:
    using Provider = std::function<StatusSnapshot()>;

    static constexpr int kMaxClients = 8;
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;
    static constexpr int kClientTimeoutMs = 2000;
    static constexpr int kSnapshotReuseMs = 100;
    static constexpr int kDiagnosticLines = 20;

    // `secret` (the database password) is blanked out of every answer.
    StatusServer(QString program, QString secret, Provider provider, QObject *parent = nullptr);
    ~StatusServer() override;

    // False when the runtime folder or the socket cannot be had; the program
    // goes on without answering.
    bool listen();
    QString socketPath() const { return m_server.fullServerName(); }
    QString errorString() const { return m_server.errorString(); }

    // Where every program's socket lives.
    static QString folder();

private:
    void answerPending();
    QByteArray answer();
    QByteArray buildAnswer();

    const QString m_program;
    const Provider m_provider;
    const QString m_password;
    QLocalServer m_server;
    QByteArray m_lastAnswer;
    QElapsedTimer m_lastAnswerAge;
    int m_clients = 0;
};

} // namespace zev::shell
