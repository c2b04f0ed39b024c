/*
 * Asks every program that has a local socket in one folder for its status, all at once, and prints
 * the answers as a table. askPrograms connects to each socket file read-only and waits in a local
 * event loop. The wait ends when each socket has closed after sending its JSON or has failed, or
 * when waitMs runs out. Each Question records exactly one outcome through settle. statusTable
 * turns each ProgramAnswer into a row with row(), aligns the columns and appends the last lines of
 * any diagnostics a program reported.
 */
#include "tools/zevctl/statusclient.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <vector>

namespace zev::ctl {

namespace {

// Sockets past the first 64 in name order are not asked and do not appear in the answers.
constexpr int kMaxPrograms = 64;
// An answer that grows past 1 MiB is settled as Garbled without waiting for the rest.
constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

// One question in flight.
struct Question
{
    ProgramAnswer answer;
    std::unique_ptr<QLocalSocket> socket = std::make_unique<QLocalSocket>();
    QByteArray bytes;
    // Set by the first outcome; later signals and the final sweep in askPrograms leave the answer
    // as it stands.
    bool done = false;
};

// Keeps only the first outcome. Answered is turned into Garbled when the bytes are not a JSON
// object, so an Answered state always comes with a parsed status.
void settle(Question &q, ProgramAnswer::State state)
{
    if (q.done)
        return;
    q.done = true;
    q.answer.state = state;
    if (state != ProgramAnswer::Answered)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(q.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        q.answer.state = ProgramAnswer::Garbled;
    else
        q.answer.status = document.object();
}

// Formats an elapsed time coarsely: 3725000 ms gives "1h 02m", 127000 ms gives "2m 07s" and 4200
// ms gives "4.2 s". From one minute up, leftover seconds are dropped, not rounded.
QString duration(qint64 ms)
{
    const qint64 s = ms / 1000;
    if (s >= 3600)
        return QStringLiteral("%1h %2m").arg(s / 3600).arg(s % 3600 / 60, 2, 10, QLatin1Char('0'));
    if (s >= 60)
        return QStringLiteral("%1m %2s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 s").arg(double(ms) / 1000.0, 0, 'f', 1);
}

// Joins an array's strings. A missing value, a non-array and an empty array all give "-", and
// items that are not strings join as empty text.
QString words(const QJsonValue &list, const QString &separator)
{
    QStringList items;
    for (const QJsonValue &item : list.toArray())
        items << item.toString();
    return items.isEmpty() ? QStringLiteral("-") : items.join(separator);
}

// The key-colour window is the usual output; the other one is named.
QString outputNote(const QJsonObject &status)
{
    return status.value(QStringLiteral("output")).toString() == QLatin1String("fill-key") ? QStringLiteral(" (fill and key)")
                                                                                          : QString();
}

// Splits the socket's file name at its last dash into program and pid: "tempos-tv-1234" gives
// "tempos-tv" and "1234". Without a dash, both parts are the whole name.
QStringList row(const ProgramAnswer &a)
{
    const qsizetype dash = a.socket.lastIndexOf(QLatin1Char('-'));
    const QString program = a.socket.left(dash), pid = a.socket.mid(dash + 1);
    // States without a status get three columns only. statusTable leaves each row's last column
    // out of the width count, so these long messages do not widen the CONSOLE column.
    switch (a.state) {
    case ProgramAnswer::NotRunning:
        return {program, pid, QStringLiteral("not running (its socket was left behind)")};
    case ProgramAnswer::Busy:
        return {program, pid, QStringLiteral("busy: no answer in time (discovery or a database wait holds it)")};
    case ProgramAnswer::Garbled:
        return {program, pid, QStringLiteral("answered something that is not a status")};
    case ProgramAnswer::Answered:
        break;
    }
    const QJsonObject s = a.status;
    const QJsonObject console = s.value(QStringLiteral("console")).toObject();
    const QJsonObject feed = s.value(QStringLiteral("feed")).toObject();
    const QJsonObject database = s.value(QStringLiteral("database")).toObject();
    const QString host = console.value(QStringLiteral("host")).toString();
    // When connected, shows the host and for how long; otherwise shows the last host, if the
    // status still names one.
    const QString link = console.value(QStringLiteral("connected")).toBool()
        ? QStringLiteral("%1, %2").arg(host, duration(console.value(QStringLiteral("connectedForMs")).toInteger()))
        : host.isEmpty() ? QStringLiteral("not connected")
                         : QStringLiteral("not connected (was %1)").arg(host);
    const QJsonValue age = feed.value(QStringLiteral("lastRecordAgeMs"));
    const QString records = QStringLiteral("%1 records%2")
                                .arg(feed.value(QStringLiteral("records")).toInteger())
                                .arg(age.isDouble() ? QStringLiteral(", last %1 ago").arg(duration(age.toInteger())) : QString());
    const QString db = database.value(QStringLiteral("reachable")).toBool()
        ? QStringLiteral("reachable")
        : QStringLiteral("unreachable: %1").arg(database.value(QStringLiteral("lastError")).toString().left(60));
    // The status's own program name and pid take precedence over those read from the socket name.
    // The name falls back to the socket's when absent, and a missing pid prints as 0.
    return {s.value(QStringLiteral("program")).toString(program), QString::number(s.value(QStringLiteral("pid")).toInteger()),
            link, records, db, words(s.value(QStringLiteral("onAir")), QStringLiteral(", ")) + outputNote(s),
            words(s.value(QStringLiteral("timers")), QStringLiteral(" "))};
}

} // namespace

// QDir::System lets socket files be listed. Sorting by name fixes the order of the answers.
QList<ProgramAnswer> askPrograms(const QString &folder, int waitMs)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Sized once and never resized: the lambdas below hold references into its elements, which a
    // reallocation would leave dangling.
    std::vector<Question> questions(size_t(qMin<qsizetype>(files.size(), kMaxPrograms)));
    QEventLoop loop;
    // Counts questions not yet settled; finish quits the loop when this reaches zero.
    int open = int(questions.size());
    for (size_t i = 0; i < questions.size(); ++i) {
        Question &q = questions[i];
        q.answer.socket = files.at(qsizetype(i)).fileName();
        const auto finish = [&q, &open, &loop](ProgramAnswer::State state) {
            if (q.done)
                return;
            settle(q, state);
            if (--open == 0)
                loop.quit();
        };
        // Connected with the loop as context, so disconnecting from the loop afterwards cuts all
        // three handlers of a socket at once.
        QObject::connect(q.socket.get(), &QLocalSocket::readyRead, &loop, [&q, finish] {
            q.bytes += q.socket->readAll();
            if (q.bytes.size() > kMaxAnswerBytes)
                finish(ProgramAnswer::Garbled);
        });
        // The program sends its status and then closes, so the disconnect marks a complete answer.
        // The final readAll picks up any bytes that readyRead has not delivered.
        QObject::connect(q.socket.get(), &QLocalSocket::disconnected, &loop, [&q, finish] {
            q.bytes += q.socket->readAll();
            finish(ProgramAnswer::Answered);
        });
        // PeerClosedError is left to the disconnected handler. Any other error while not
        // connected, such as a socket file with no server behind it, counts as the program not
        // running.
        QObject::connect(q.socket.get(), &QLocalSocket::errorOccurred, &loop, [&q, finish](QLocalSocket::LocalSocketError error) {
            if (error != QLocalSocket::PeerClosedError && q.socket->state() != QLocalSocket::ConnectedState)
                finish(ProgramAnswer::NotRunning);
        });
        // Read-only, and nothing is written: connecting is the whole request.
        q.socket->connectToServer(files.at(qsizetype(i)).absoluteFilePath(), QIODevice::ReadOnly);
    }
    // Skips the wait when there is nothing to ask, or when every question already settled during
    // connectToServer.
    if (open > 0) {
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }

    QList<ProgramAnswer> answers;
    for (Question &q : questions) {
        // Cuts the handlers before the loop, open and the lambdas' references go out of scope, so
        // a late signal cannot reach them.
        q.socket->disconnect(&loop);
        // A question still open after the wait is Busy if its socket is still connected and
        // NotRunning otherwise; settle leaves finished questions untouched.
        settle(q, q.socket->state() == QLocalSocket::ConnectedState ? ProgramAnswer::Busy : ProgramAnswer::NotRunning);
        answers.append(q.answer);
    }
    return answers;
}

QString statusTable(const QList<ProgramAnswer> &answers, int diagnosticLines)
{
    if (answers.isEmpty())
        return QStringLiteral("No program is running.\n");
    QList<QStringList> rows{{QStringLiteral("PROGRAM"), QStringLiteral("PID"), QStringLiteral("CONSOLE"),
                             QStringLiteral("FEED"), QStringLiteral("DATABASE"), QStringLiteral("ON AIR"),
                             QStringLiteral("TIMERS")}};
    for (const ProgramAnswer &a : answers)
        rows.append(row(a));
    // Widths cover every column except each row's last, which is written unpadded. Each padded
    // cell is two characters wider than the widest entry in its column.
    QList<qsizetype> widths(rows.constFirst().size(), 0);
    for (const QStringList &r : rows)
        for (qsizetype c = 0; c + 1 < r.size(); ++c)
            widths[c] = qMax(widths[c], r.at(c).size());

    QString text;
    QTextStream out(&text);
    for (const QStringList &r : rows) {
        for (qsizetype c = 0; c < r.size(); ++c)
            out << (c + 1 < r.size() ? r.at(c).leftJustified(widths[c] + 2) : r.at(c));
        out << "\n";
    }
    for (const ProgramAnswer &a : answers) {
        const QJsonObject views = a.status.value(QStringLiteral("diagnostics")).toObject();
        // With diagnosticLines at zero or below, nothing follows the table.
        if (views.isEmpty() || diagnosticLines <= 0)
            continue;
        out << "\n" << a.socket << ":\n";
        for (auto it = views.begin(); it != views.end(); ++it) {
            const QJsonArray lines = it.value().toArray();
            // Prints only the last diagnosticLines lines of each view: asking for 3 of 10 lines
            // prints indices 7 to 9. QJsonObject keeps its keys sorted, so the views print in
            // alphabetical order.
            for (qsizetype i = qMax<qsizetype>(0, lines.size() - diagnosticLines); i < lines.size(); ++i)
                out << "  " << it.key().leftJustified(9) << lines.at(i).toString() << "\n";
        }
    }
    return text;
}

} // namespace zev::ctl
