#pragma once
// The programs' real windows on a virtual display of a suite's own: an Xvfb
// that this object starts and ends (its own process only), the programs run
// on it as a crew runs them, their windows found by title with xwininfo and
// xprop, and the screen grabbed with ImageMagick's import. Every command has
// a bound; a suite skips (77) where a tool is missing.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

namespace xdisplay {

// The tools every suite on the virtual display needs; undecorated() needs xprop too.
inline const QStringList kTools{"Xvfb", "xwininfo", "import"};

// Exit code for CTest's SKIP_RETURN_CODE when a tool is missing, else 0.
inline int skipWithoutTools(const QStringList &tools = kTools)
{
    for (const QString &tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::printf("SKIP: %s is missing (apt-get install xvfb x11-utils imagemagick)\n", qPrintable(tool));
            return 77;
        }
    return 0;
}

inline void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// A command's output, or nothing when it fails or outlasts its bound.
inline QByteArray output(const QString &program, const QStringList &arguments, int boundMs = 10000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(boundMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

// An Xvfb of the suite's own, on the first free display (-displayfd).
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { endProcess(m_xvfb); }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Empty when it runs, else why not.
    QString start(QSize screen)
    {
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                              QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp",
                              "-noreset"}); // a reset between two programs would turn the next one away
        if (!m_xvfb.waitForStarted(10000))
            return m_xvfb.errorString();
        if (!QTest::qWaitFor([this] { return m_xvfb.canReadLine() || m_xvfb.state() != QProcess::Running; }, 20000))
            return QStringLiteral("Xvfb gave no display number within 20 s");
        const QByteArray number = m_xvfb.readLine().trimmed();
        if (number.isEmpty())
            return QStringLiteral("Xvfb gave no display number");
        m_name = QStringLiteral(":") + QString::fromLatin1(number);
        return {};
    }

    QString name() const { return m_name; }

private:
    QProcess m_xvfb;
    QString m_name;
};

// A program binary run on the display, ended (terminated, then killed) when
// the object goes.
class ProgramOnDisplay
{
public:
    ProgramOnDisplay() { m_process.setProcessChannelMode(QProcess::ForwardedChannels); }
    ~ProgramOnDisplay() { endProcess(m_process); }
    ProgramOnDisplay(const ProgramOnDisplay &) = delete;
    ProgramOnDisplay &operator=(const ProgramOnDisplay &) = delete;

    // The environment the programs get on the display: X only, and their
    // locks and sockets in `privateDir`, apart from any other run.
    static QProcessEnvironment environment(const QString &display, const QString &privateDir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("DISPLAY", display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("TMPDIR", privateDir);
        environment.insert("XDG_RUNTIME_DIR", privateDir);
        return environment;
    }

    // Empty when it started, else why not.
    QString start(const QString &path, const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(path, {});
        return m_process.waitForStarted(10000) ? QString() : m_process.errorString();
    }

    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

struct MappedWindow
{
    QRect geometry;
    bool viewable = false;
};

inline MappedWindow findWindow(const QString &display, const QString &title)
{
    const QString info = QString::fromLocal8Bit(output("xwininfo", {"-display", display, "-name", title}));
    const auto number = [&info](const char *label) {
        return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label))).match(info).captured(1).toInt();
    };
    return {QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")),
            info.contains(QLatin1String("Map State: IsViewable"))};
}

// Waits (bounded) until the window is mapped or the program has ended.
inline MappedWindow waitForWindow(const QString &display, const QString &title, const ProgramOnDisplay &program,
                                  int boundMs = 30000)
{
    MappedWindow window;
    const bool ended =
        QTest::qWaitFor([&] { return (window = findWindow(display, title)).viewable || !program.running(); }, boundMs);
    return ended ? window : MappedWindow{};
}

// Whether the window asks the window manager for no decorations: the Motif
// hints name decorations (flag 2) and ask for none.
inline bool undecorated(const QString &display, const QString &title)
{
    const QString hints = QString::fromLatin1(output("xprop", {"-display", display, "-name", title, "_MOTIF_WM_HINTS"}));
    const QRegularExpressionMatch values =
        QRegularExpression(QStringLiteral("=\\s*(\\w+),\\s*(\\w+),\\s*(\\w+)")).match(hints);
    bool flagsRead = false, decorationsRead = false;
    const uint flags = values.captured(1).toUInt(&flagsRead, 0);
    const uint decorations = values.captured(3).toUInt(&decorationsRead, 0);
    return flagsRead && decorationsRead && (flags & 2u) && decorations == 0;
}

// The area of the root window as the screen shows it; null when import failed.
inline QImage grab(const QString &display, const QRect &area)
{
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    return QImage::fromData(output("import", {"-display", display, "-window", "root", "-crop", crop, "+repage", "ppm:-"}),
                            "PPM")
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace xdisplay
