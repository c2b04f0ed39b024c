/*
 * Keeps one running copy per program title and user. A lock file named from a hash of the title
 * and the user is tried once, with no wait. The copy that gets the lock also listens on a local
 * socket of the same name and emits raiseRequested for each connection. A copy that fails to get
 * the lock shows a message and then connects to that socket to ask the first copy to come forward.
 */
#include "core/shell/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QMessageBox>
#include <QWidget>

namespace zev::shell {

static QString keyFor(const QString &title)
{
    // The user's name is part of the seed, so the same title run by two users gives two different
    // keys.
    const QByteArray seed = title.toUtf8() + '|' + qgetenv("USER");
    // The key is the first 16 hex digits of the SHA-1, prefixed so that it can serve as both a
    // file name and a socket name.
    return QStringLiteral("zev-tv-")
        + QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstanceGuard::SingleInstanceGuard(const QString &title, QObject *parent)
    : QObject(parent), m_key(keyFor(title)), m_lock(std::make_unique<QLockFile>(QDir::temp().filePath(m_key + QStringLiteral(".lock"))))
{
    m_lock->setStaleLockTime(0);
    // A timeout of 0 tries once and returns at once; whoever holds the lock is the first copy.
    m_first = m_lock->tryLock(0);
    if (!m_first)
        return;
    // Runs only while holding the lock, so any socket of this name was left behind by an earlier
    // holder.
    QLocalServer::removeServer(m_key);
    m_server.listen(m_key);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // Each connection counts as one raise request; nothing it sends is read.
        while (QLocalSocket *peer = m_server.nextPendingConnection()) {
            peer->deleteLater();
            Q_EMIT raiseRequested();
        }
    });
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    m_server.close();
    if (m_first)
        m_lock->unlock();
}

bool SingleInstanceGuard::askFirstToRaise() const
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("raise");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

void refuseSecondCopy(const QString &title, const SingleInstanceGuard &guard)
{
    QMessageBox box(QMessageBox::Warning, title, QStringLiteral("ZEV - Programa de TV"), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("singleInstanceMessage"));
    box.exec();
    // The first copy is asked to come forward only after the message has been closed.
    guard.askFirstToRaise();
}

void bringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace zev::shell
