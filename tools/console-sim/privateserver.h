#pragma once

#include <QString>

// A MariaDB server of the tool's own, for the demo: scripts/mariadb.sh starts it in a fresh
// temporary folder on a free loopback port with the console's schema loaded, and removes it
// again. The script is the one place that knows how such a server is set up; the tests use
// it too.
class PrivateServer
{
public:
    PrivateServer();
    ~PrivateServer(); // stops the server
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Blocks until the server answers; false with errorString() when it does not.
    bool start();
    void stop();

    quint16 port() const;
    QString errorString() const;

private:
    bool runScript(const QString& action, QByteArray* output);

    QString m_folder;
    quint16 m_port = 0;
    QString m_error;
};
