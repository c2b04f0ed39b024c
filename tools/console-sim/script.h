#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A race script: what the console does, one step per line, so that a crew can write a race
// day by hand, replay one that was recorded, and provoke the faults of a real network.
//
//   # a comment; blank lines are ignored too
//   wait 1500                  pause, in milliseconds
//   send pilA:ANA@carA:Opala@  one block in one write (the rest of the line, as written)
//   split PA:1.2|34@           one block cut at the first "|" into two writes, close together
//   halfclose                  the console stops sending; the screens can still say goodbye
//   close                      orderly close of every connection
//   reset                      every connection dropped with a reset
//   garbage 64                 64 random bytes
//   silent 20000               the console freezes: no feed, no discovery answers, no new
//                              connections, for that long; open connections stay open
//   discovery off|on           stop (or resume) answering discovery
//   loop                       start again from the first step
//
// Texts are written as they appear on the screens and go out in the console's code page,
// Windows-1252. "\\" is a backslash and "\xHH" any byte, so a recorded script can hold
// whatever came over the wire.
namespace zev::sim {

struct Step
{
    enum class Kind { Wait, Send, Split, HalfClose, Close, Reset, Garbage, Silent, Discovery, Loop };

    Kind kind = Kind::Wait;
    int line = 0;        // where it was written; 0 for a step made in code
    int amount = 0;      // milliseconds (wait, silent) or bytes (garbage)
    bool on = false;     // discovery
    QByteArray bytes;    // send; the first write of a split
    QByteArray rest;     // the second write of a split

    static Step wait(int ms) { return {Kind::Wait, 0, ms, false, {}, {}}; }
    static Step send(const QByteArray& block) { return {Kind::Send, 0, 0, false, block, {}}; }
    static Step of(Kind kind) { return {kind, 0, 0, false, {}, {}}; }

    // Equal when they do the same, wherever they were written.
    bool operator==(const Step& other) const;
};

struct Script
{
    QList<Step> steps;
    QStringList errors; // "line N: what is wrong", in line order

    bool ok() const { return errors.isEmpty(); }
};

Script parseScript(const QString& text);

// One line of script text for the step, which parses back to the same step.
QString formatStep(const Step& step);
QString formatScript(const QList<Step>& steps);

// Feed text as a script writes it: printable Windows-1252 text as is, anything else escaped.
QString escapeBytes(const QByteArray& bytes);

} // namespace zev::sim
