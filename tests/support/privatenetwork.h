#pragma once
// A network namespace of the suite's own, holding only loopback, for faults
// that reach into the network itself: traffic can be dropped without touching
// anything else on the machine, and a host name made of garbage is looked up
// where no name server can be reached.
//
// The suite enters it before main, from a namespace-scope initialiser, so that
// every thread and child process it makes shares it:
//
//     const bool inPrivateNetwork = enterPrivateNetwork();
//
// Nothing outside is reachable then, the shared test database included: such
// a suite brings its own.
#include <QProcess>

#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Enters a new network namespace and brings its loopback up; false when the
// system does not allow it (not root), and then nothing changed.
inline bool enterPrivateNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0
        && (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0)
        ::close(fd);
    return up;
}

// True when the only network interface in reach is loopback.
inline bool onlyLoopback()
{
    struct if_nameindex *interfaces = ::if_nameindex();
    if (!interfaces)
        return false;
    bool onlyLo = true;
    for (const struct if_nameindex *i = interfaces; i->if_index != 0; ++i)
        onlyLo = onlyLo && std::strcmp(i->if_name, "lo") == 0;
    ::if_freenameindex(interfaces);
    return onlyLo;
}

// While `on`, what is sent on loopback never arrives, as when a cable is
// pulled: packets wait in a queue that lets out a few bytes a second and are
// thrown away with it. (A queue that refuses them outright would not do: TCP
// takes a packet its own machine refuses for congestion and keeps probing.)
// Only ever inside a private namespace.
inline bool blackHoleLoopback(bool on)
{
    if (!onlyLoopback())
        return false;
    const QStringList arguments = on ? QStringList{"qdisc", "add", "dev", "lo", "root", "tbf", "rate", "8bit",
                                                   "burst", "100", "limit", "1000000"}
                                     : QStringList{"qdisc", "del", "dev", "lo", "root"};
    QProcess tc;
    tc.setProcessChannelMode(QProcess::MergedChannels);
    tc.start(QStringLiteral("tc"), arguments);
    return tc.waitForFinished() && tc.exitStatus() == QProcess::NormalExit && tc.exitCode() == 0;
}
