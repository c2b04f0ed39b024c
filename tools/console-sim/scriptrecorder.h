#pragma once

#include "tools/console-sim/script.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

namespace zev::link {
class FeedSocket;
}

namespace zev::sim {

// Listens to a console as a screen does (discovery, greeting, the feed, the farewell when the
// console closes) and keeps what arrives as a race script: each block a send step, the time
// between blocks a wait step, the end of a connection a close or reset step. The screen side
// reconnects after a lost connection, so a whole race day ends up in one script.
class ScriptRecorder : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QHostAddress discoveryAddress = QHostAddress(QHostAddress::LocalHost);
        quint16 discoveryPort = 3334;
        quint16 feedPort = 3335;
        QByteArray greeting = "TVTempos:Conectado";
        QByteArray farewell = "PainelTV:Desconectou";
        int discoveryWaitMs = 5000;
        int retryMs = 3000;
    };

    explicit ScriptRecorder(const Options& options, QObject* parent = nullptr);
    ~ScriptRecorder() override;

    void start();
    // Leaves the console without a word, as a screen that is switched off; final.
    void stop();
    const QList<Step>& steps() const;

Q_SIGNALS:
    void stepRecorded(const zev::sim::Step& step);
    void connected(const QString& host);
    void consoleNotFound();

private:
    void discover();
    void readAnswers();
    void connectFeed(const QString& host);
    void readFeed();
    void connectionEnded();
    void record(const Step& step);

    const Options m_options;
    QUdpSocket m_discovery;
    std::unique_ptr<link::FeedSocket> m_feed;
    QTimer m_discoveryWait;
    QTimer m_retry;
    QElapsedTimer m_sinceLastStep;
    QList<Step> m_steps;
};

} // namespace zev::sim
