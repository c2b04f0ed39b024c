/*
 * Plays a parsed race script against a ConsoleServer, one step at a time on the event loop.
 * advance() runs steps back to back until perform() returns a pause. The single-shot timer then
 * first runs m_afterPause (the second write of a split, or the end of a silence) and resumes
 * advance(). play() takes a snapshot of the console's discovery answers so that a silence or
 * discovery off can clear them and answerDiscovery() can restore them.
 */
#include "tools/console-sim/scriptplayer.h"

#include "tools/console/consoleserver.h"

#include <cmath>

namespace zev::sim {

ScriptPlayer::ScriptPlayer(ConsoleServer& console, QObject* parent)
    : QObject(parent)
    , m_console(console)
{
    m_timer.setSingleShot(true);
    // Pauses are the script's rhythm; a coarse timer could cut them by a few per cent.
    m_timer.setTimerType(Qt::PreciseTimer);
    // The pending action belongs to the step that set this pause, so it has to run before
    // advance() lets the next step set a new one.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (auto afterPause = std::exchange(m_afterPause, {}))
            afterPause();
        advance();
    });
}

bool ScriptPlayer::load(const QString& text)
{
    Script script = parseScript(text);
    m_errors = script.errors;
    if (script.ok())
        m_steps = script.steps;
    return script.ok();
}

QStringList ScriptPlayer::errors() const
{
    return m_errors;
}

const QList<Step>& ScriptPlayer::steps() const
{
    return m_steps;
}

void ScriptPlayer::setSpeed(double factor)
{
    m_speed = factor > 0 ? factor : 1.0;
}

void ScriptPlayer::setSplitGapMs(int ms)
{
    m_splitGapMs = qMax(0, ms);
}

void ScriptPlayer::play()
{
    // Stopping first ends a split or silence left from an earlier run, so the console does not
    // stay silent or keep half a block unsent.
    stop();
    m_answers = m_console.answers();
    m_discoveryOn = true;
    m_next = 0;
    m_playing = true;
    advance();
}

void ScriptPlayer::stop()
{
    m_timer.stop();
    if (auto afterPause = std::exchange(m_afterPause, {}))
        afterPause();
    if (std::exchange(m_playing, false))
        answerDiscovery(true);
}

bool ScriptPlayer::isPlaying() const
{
    return m_playing;
}

void ScriptPlayer::advance()
{
    while (m_playing && m_next < m_steps.size()) {
        // A copy, so a slot on stepPlayed that calls load() cannot leave step pointing into a
        // replaced list.
        const Step step = m_steps[m_next++];
        const int pause = perform(step);
        Q_EMIT stepPlayed(step);
        // Any value but kGoOn, zero included, hands control back to the event loop; a wait scaled
        // down to 0 ms still goes through the timer.
        if (pause != kGoOn) {
            m_timer.start(pause);
            return;
        }
    }
    // Reached when the steps run out; if a slot called stop() meanwhile, m_playing is already
    // false and finished() is not emitted.
    if (m_playing) {
        m_playing = false;
        Q_EMIT finished();
    }
}

// Carries out the step; the result is the pause before the next one, or kGoOn.
int ScriptPlayer::perform(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Wait:
        return scaled(step.amount);
    case Step::Kind::Send:
        m_console.send(step.bytes);
        return kGoOn;
    case Step::Kind::Split:
        m_console.send(step.bytes);
        m_afterPause = [this, rest = step.rest] { m_console.send(rest); };
        // The gap is not divided by the speed, unlike wait and silent.
        return m_splitGapMs;
    case Step::Kind::HalfClose:
        m_console.halfClose();
        return kGoOn;
    case Step::Kind::Close:
        m_console.closeAll();
        return kGoOn;
    case Step::Kind::Reset:
        m_console.reset();
        return kGoOn;
    case Step::Kind::Garbage:
        m_console.send(garbage(step.amount));
        return kGoOn;
    case Step::Kind::Silent:
        m_console.stopListening();
        // The answers are cleared on the console directly, leaving m_discoveryOn as the script
        // last set it, so a discovery off before the silence still holds when the silence ends.
        m_console.setAnswers({});
        m_afterPause = [this] {
            m_console.listenAgain();
            answerDiscovery(m_discoveryOn);
        };
        return scaled(step.amount);
    case Step::Kind::Discovery:
        answerDiscovery(step.on);
        return kGoOn;
    case Step::Kind::Loop:
        m_next = 0;
        return 0; // the next round starts from the event loop, so nothing starves meanwhile
    }
    return kGoOn;
}

int ScriptPlayer::scaled(int ms) const
{
    // Example: 1500 ms at speed 10 gives 150 ms; at speed 0.5 it gives 3000 ms.
    return int(std::lround(ms / m_speed));
}

void ScriptPlayer::answerDiscovery(bool on)
{
    m_discoveryOn = on;
    // The answers come from the snapshot taken in play(), not from the console, which a silence
    // has emptied.
    m_console.setAnswers(on ? m_answers : QList<QByteArray>());
}

QByteArray ScriptPlayer::garbage(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(m_random.bounded(256));
    return bytes;
}

} // namespace zev::sim
