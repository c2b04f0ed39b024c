/*
 * Answers the crew's status requests on a local socket, one per process, created in an owner-only
 * folder under the runtime directory. Every connection gets one compact JSON answer and is then
 * disconnected. The answer is built from the provider's StatusSnapshot, with the program, the pid
 * and the time added, the password redacted, and the size capped. LinkActivity follows the feed
 * socket's connects and disconnects and counts the records the link reports; snapshotOf merges
 * that with the live state of the socket, the database, the panels, the timers and the diagnostic
 * views. A built answer is reused for a short while, so a burst of clients shares one snapshot.
 */
#include "core/shell/statusserver.h"
#include "core/shell/mainwindow.h"
#include "core/text/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace zev::shell {

namespace {

// Each diagnostic line is cut to 300 characters, so a single long line cannot fill the answer.
constexpr qsizetype kLineLength = 300;

QJsonValue ageOrNull(qint64 ms)
{
    // A negative age means no record has arrived yet, and it is sent as JSON null.
    return ms < 0 ? QJsonValue() : QJsonValue(ms);
}

// The password can reach a diagnostic line through a server message or a
// wrongly set variable: every text of an answer is cleaned before it leaves.
QJsonValue redacted(const QJsonValue &value, const QString &secret)
{
    // Strings have every occurrence of the secret replaced, arrays and objects are walked
    // recursively, and object keys, numbers and booleans pass through unchanged.
    if (value.isString())
        return QString(value.toString()).replace(secret, QStringLiteral("***"));
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(redacted(item, secret));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert(it.key(), redacted(it.value(), secret));
        return object;
    }
    return value;
}

QStringList lastLines(const QStringList &lines, int count)
{
    QStringList last;
    for (qsizetype i = qMax<qsizetype>(0, lines.size() - count); i < lines.size(); ++i)
        last.append(lines.at(i).left(kLineLength));
    return last;
}

} // namespace

QJsonObject StatusSnapshot::toJson() const
{
    QJsonObject views;
    for (const auto &[name, lines] : diagnostics)
        views.insert(name, QJsonArray::fromStringList(lines));
    return {
        {QStringLiteral("console"), QJsonObject{{QStringLiteral("host"), consoleHost},
                                                {QStringLiteral("connected"), consoleConnected},
                                                {QStringLiteral("connectedForMs"), connectedForMs}}},
        {QStringLiteral("feed"), QJsonObject{{QStringLiteral("records"), records},
                                             {QStringLiteral("lastRecordAgeMs"), ageOrNull(lastRecordAgeMs)}}},
        {QStringLiteral("database"), QJsonObject{{QStringLiteral("reachable"), databaseReachable},
                                                 {QStringLiteral("lastError"), databaseError}}},
        {QStringLiteral("onAir"), QJsonArray::fromStringList(onAir)},
        {QStringLiteral("output"), output},
        {QStringLiteral("timers"), QJsonArray::fromStringList(timers)},
        {QStringLiteral("diagnostics"), views},
    };
}

LinkActivity::LinkActivity(QObject *parent) : QObject(parent) {}

void LinkActivity::follow(QAbstractSocket *feed)
{
    // The peer name is read when the connect happens, and it stays the reported host after a
    // disconnect.
    connect(feed, &QAbstractSocket::connected, this, [this, feed] { connected(feed->peerName()); });
    connect(feed, &QAbstractSocket::disconnected, this, &LinkActivity::disconnected);
}

void LinkActivity::connected(const QString &host)
{
    m_host = host;
    m_connectedSince.start();
}

void LinkActivity::disconnected()
{
    // An invalid timer is what later reads as "not connected" with a duration of 0.
    m_connectedSince.invalidate();
}

void LinkActivity::record()
{
    ++m_records;
    m_lastRecord.start();
}

void LinkActivity::fill(StatusSnapshot &snapshot) const
{
    snapshot.consoleHost = m_host;
    snapshot.consoleConnected = m_connectedSince.isValid();
    snapshot.connectedForMs = m_connectedSince.isValid() ? m_connectedSince.elapsed() : 0;
    snapshot.records = m_records;
    // -1 marks "no record yet", which ageOrNull turns into null.
    snapshot.lastRecordAgeMs = m_lastRecord.isValid() ? m_lastRecord.elapsed() : -1;
}

StatusSnapshot snapshotOf(const MainWindow &window, const LinkActivity &activity, const QStringList &displayPanels)
{
    StatusSnapshot snapshot;
    activity.fill(snapshot);
    // Before any connect, the host is the one the link has discovered, if it has one.
    if (snapshot.consoleHost.isEmpty())
        snapshot.consoleHost = window.link.serverHost;
    // The socket is the truth about the link; the activity only knows since when.
    snapshot.consoleConnected = window.link.S_Cliente.state() == QAbstractSocket::ConnectedState;
    // The duration is zeroed whenever the socket is not connected, even if the activity still
    // holds a start time.
    if (!snapshot.consoleConnected)
        snapshot.connectedForMs = 0;

    snapshot.databaseReachable = window.dm.Zconet.isOpen();
    snapshot.databaseError = window.dm.Zconet.lastError();

    // Only the alpha finish sets the output here; the key-colour finish leaves the snapshot's own
    // value.
    if (window.finish() == artwork::Finish::Alpha)
        snapshot.output = QStringLiteral("fill-key");
    // A panel is listed only if it exists and is visible relative to the window, which counts
    // hidden ancestors inside the window.
    for (const QString &name : displayPanels)
        if (const QWidget *panel = window.findChild<QWidget *>(name); panel && panel->isVisibleTo(&window))
            snapshot.onAir.append(name);

    // The on-air timers are the window's children by name; the reconnect tick is the link's.
    QList<const QTimer *> timers{&window.link.TimerErro};
    // Only direct children with an object name count, which are the ones setUpTimer names; the
    // reconnect tick is listed first.
    for (const QTimer *timer : window.findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        if (!timer->objectName().isEmpty())
            timers.append(timer);
    // Only running timers are listed.
    for (const QTimer *timer : std::as_const(timers))
        if (timer->isActive())
            snapshot.timers.append(timer->objectName());

    const int n = StatusServer::kDiagnosticLines;
    snapshot.diagnostics = {
        {QStringLiteral("mLog"), lastLines(window.views.mLog->lines(), n)},
        {QStringLiteral("Memo1"), lastLines(window.views.Memo1->lines(), n)},
        {QStringLiteral("ListBox1"), lastLines(window.views.ListBox1->items(), n)},
        {QStringLiteral("ListBox2"), lastLines(window.views.ListBox2->items(), n)},
    };
    return snapshot;
}

StatusServer::StatusServer(QString program, QString secret, Provider provider, QObject *parent)
    : QObject(parent), m_program(std::move(program)), m_provider(std::move(provider)),
      m_password(std::move(secret))
{
    // Restricts the socket to the user who runs the program.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.setMaxPendingConnections(kMaxClients);
    connect(&m_server, &QLocalServer::newConnection, this, &StatusServer::answerPending);
}

StatusServer::~StatusServer()
{
    // The clients are the server's children: they go with it, and no count is kept any more.
    disconnect(&m_server, nullptr, this, nullptr);
    // The path is taken while the server is still listening, and the socket file is removed after
    // it closes.
    const QString path = socketPath();
    m_server.close();
    if (!path.isEmpty())
        QLocalServer::removeServer(path);
}

QString StatusServer::folder()
{
    // Without a runtime location there is no folder, and listen fails.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/zev");
}

bool StatusServer::listen()
{
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return false;
    // Only the owner may read, write or enter the folder.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // For example, a program named tempos-tv with pid 4242 listens on
    // "<runtime>/zev/tempos-tv-4242".
    const QString path = dir + QLatin1Char('/') + m_program + QLatin1Char('-')
        + QString::number(QCoreApplication::applicationPid());
    QLocalServer::removeServer(path); // left by an earlier process of the same number
    return m_server.listen(path);
}

void StatusServer::answerPending()
{
    while (QLocalSocket *client = m_server.nextPendingConnection()) {
        // A client beyond kMaxClients is aborted at once and is never counted.
        if (m_clients >= kMaxClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++m_clients;
        // Each counted client is uncounted when it disconnects, which is also when it is deleted.
        connect(client, &QLocalSocket::disconnected, this, [this, client] {
            --m_clients;
            client->deleteLater();
        });
        // A client that does not read its answer is let go.
        QTimer::singleShot(kClientTimeoutMs, client, [client] { client->abort(); });
        client->write(answer());
        // Qt's disconnectFromServer waits for the written answer to be sent before it closes.
        client->disconnectFromServer();
    }
}

QByteArray StatusServer::answer()
{
    // A fresh answer is built when there is none yet or when the last one is older than
    // kSnapshotReuseMs; otherwise the same bytes are sent again.
    if (m_lastAnswer.isEmpty() || !m_lastAnswerAge.isValid() || m_lastAnswerAge.hasExpired(kSnapshotReuseMs)) {
        m_lastAnswer = buildAnswer();
        m_lastAnswerAge.start();
    }
    return m_lastAnswer;
}

QByteArray StatusServer::buildAnswer()
{
    QJsonObject state;
    try {
        StatusSnapshot snapshot = m_provider();
        // Trimmed again here, so the limit holds whatever the provider returns.
        for (auto &[name, lines] : snapshot.diagnostics)
            lines = lastLines(lines, kDiagnosticLines);
        state = snapshot.toJson();
    } catch (const std::exception &failure) {
        // A provider failure becomes an answer holding only an error text, and the identifying
        // fields are still added after it.
        state = {{QStringLiteral("error"), QString::fromUtf8(failure.what())}};
    } catch (...) {
        state = {{QStringLiteral("error"), QStringLiteral("the state could not be read")}};
    }
    const QJsonObject who{{QStringLiteral("program"), m_program},
                          {QStringLiteral("pid"), QCoreApplication::applicationPid()},
                          {QStringLiteral("answeredAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    // These fields overwrite any keys of the same name that the state already has.
    for (auto it = who.begin(); it != who.end(); ++it)
        state.insert(it.key(), it.value());
    // Redaction runs after every field has been added, so it covers the whole answer; when there
    // is no password it is skipped.
    if (!m_password.isEmpty())
        state = redacted(state, m_password).toObject();

    QByteArray bytes = QJsonDocument(state).toJson(QJsonDocument::Compact);
    // Dropping the diagnostics and marking the answer truncated is tried first; if the answer is
    // still too large, it is reduced to the program, pid, time and truncated flag.
    if (bytes.size() > kMaxAnswerBytes) {
        state.remove(QStringLiteral("diagnostics"));
        state.insert(QStringLiteral("truncated"), true);
        bytes = QJsonDocument(state).toJson(QJsonDocument::Compact);
    }
    if (bytes.size() > kMaxAnswerBytes) {
        QJsonObject least = who;
        least.insert(QStringLiteral("truncated"), true);
        bytes = QJsonDocument(least).toJson(QJsonDocument::Compact);
    }
    return bytes;
}

} // namespace zev::shell
