#pragma once

#include "tools/console-sim/script.h"

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <functional>

class ConsoleServer;

namespace zev::sim {

// Plays a race script to every screen connected to a console, step by step on the event loop.
//
//     ScriptPlayer player(console);
//     if (!player.load(text)) ...player.errors()...
//     player.setSpeed(10);  // pauses ten times shorter
//     player.play();
class ScriptPlayer : public QObject
{
    Q_OBJECT

public:
    // The two writes of a split step come this close together, well inside the moment for
    // which a screen holds back the start of a record.
    static constexpr int kDefaultSplitGapMs = 10;

    explicit ScriptPlayer(ConsoleServer& console, QObject* parent = nullptr);

    // Takes a script; when it does not parse, errors() says why and the old one stays.
    bool load(const QString& text);
    QStringList errors() const;
    const QList<Step>& steps() const;

    // Pauses (wait, silent) last 1/factor as long; 0 or less is taken as 1.
    void setSpeed(double factor);
    void setSplitGapMs(int ms);

    // From the first step; discovery answers are those the console has now.
    void play();
    // Ends playing and leaves the console answering discovery as it did before; a split in
    // hand is finished, a silence ended.
    void stop();
    bool isPlaying() const;

Q_SIGNALS:
    // A step has been carried out (a split or a silence: has begun).
    void stepPlayed(const zev::sim::Step& step);
    // The last step was played and the script does not loop.
    void finished();

private:
    static constexpr int kGoOn = -1;

    void advance();
    int perform(const Step& step);
    int scaled(int ms) const;
    void answerDiscovery(bool on);
    QByteArray garbage(int count);

    ConsoleServer& m_console;
    QList<Step> m_steps;
    QStringList m_errors;
    double m_speed = 1.0;
    int m_splitGapMs = kDefaultSplitGapMs;

    QTimer m_timer;
    qsizetype m_next = 0;
    bool m_playing = false;
    bool m_discoveryOn = true;
    QList<QByteArray> m_answers;
    std::function<void()> m_afterPause;
    QRandomGenerator m_random{1252}; // the same garbage on every run, so a fault can be repeated
};

} // namespace zev::sim
