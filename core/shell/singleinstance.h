#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

namespace zev::shell {

// One running copy per program title: a lock keyed by the title, and a local
// socket on which a second copy asks the first to come to the front.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString &title, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    bool isFirst() const { return m_first; }
    // From a second copy: ask the running one to raise its window.
    bool askFirstToRaise() const;

Q_SIGNALS:
    void raiseRequested();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    bool m_first = false;
};

// What a second copy does: the message, then the first copy to the front.
void refuseSecondCopy(const QString &title, const SingleInstanceGuard &guard);

// Brings a window forward, restoring it when minimised.
void bringToFront(QWidget *window);

} // namespace zev::shell
