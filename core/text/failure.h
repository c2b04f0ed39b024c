#pragma once
#include <QString>
#include <exception>

namespace zev::text {

// Every failure of the system carries the text that ends up as one line of
// mLog. Thrown where it happens, caught once by the application's dispatch.
class Failure : public std::exception
{
public:
    explicit Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace zev::text
