#pragma once
// A race script played by the console double on its own thread, as the
// console plays a race day: the screen under test meets the blocks, pauses
// and faults over loopback while its own thread stays free.
//
//     ThreadedConsole console;
//     ConsolePlayer player(console);
//     QVERIFY2(player.play("send Alinhar:@\nwait 100\nsend GanhaA:@"), qPrintable(player.errors()));
//     QTRY_VERIFY(player.finished());
//
// Suites that use it link zev_consolesim.
#include "tools/console-sim/scriptplayer.h"
#include "tests/support/threadedconsole.h"

#include <QPointer>
#include <atomic>

class ConsolePlayer
{
public:
    explicit ConsolePlayer(ThreadedConsole &console) : m_console(console) {}
    ~ConsolePlayer() { stop(); }
    ConsolePlayer(const ConsolePlayer &) = delete;
    ConsolePlayer &operator=(const ConsolePlayer &) = delete;

    // Plays the script from its first step, `speed` times faster than written.
    // A player belongs to the console server it was made for, so one that a
    // kill() took away is simply made again.
    bool play(const QString &script, double speed = 1.0)
    {
        stop();
        m_finished = false;
        m_steps = 0;
        return m_console.call([&](ConsoleServer &server) {
            auto *player = new zev::sim::ScriptPlayer(server, &server);
            m_player = player;
            QObject::connect(player, &zev::sim::ScriptPlayer::stepPlayed, player, [this] { ++m_steps; });
            QObject::connect(player, &zev::sim::ScriptPlayer::finished, player, [this] { m_finished = true; });
            if (!player->load(script)) {
                m_errors = player->errors().join(QLatin1Char('\n'));
                return false;
            }
            player->setSpeed(speed);
            player->play();
            return true;
        });
    }

    void stop()
    {
        m_console.call([this](ConsoleServer &) { delete m_player.data(); });
    }

    bool finished() const { return m_finished; }
    int stepsPlayed() const { return m_steps; }
    QString errors() const { return m_errors; }

private:
    ThreadedConsole &m_console;
    QPointer<zev::sim::ScriptPlayer> m_player; // touched on the console's thread only
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_steps{0};
    QString m_errors;
};
