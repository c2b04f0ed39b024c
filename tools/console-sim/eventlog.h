#pragma once

#include <QDateTime>
#include <QString>

#include <cstdio>

// One line per event on stderr, with the time, so that a crew can follow a rehearsal.
inline void logEvent(const QString& line)
{
    const QString stamped = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + line + QLatin1Char('\n');
    std::fputs(stamped.toLocal8Bit().constData(), stderr);
}
