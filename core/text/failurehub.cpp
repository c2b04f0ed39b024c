/*
 * Keeps one program-wide handler in a function-local static; reportFailure passes each message to
 * it, or to qWarning while none is installed.
 */
#include "core/text/failurehub.h"

#include <QDebug>

namespace zev::text {

static FailureHandler &handler()
{
    static FailureHandler installed;
    return installed;
}

void installFailureHandler(FailureHandler h)
{
    handler() = std::move(h);
}

bool hasFailureHandler()
{
    return bool(handler());
}

void reportFailure(const QString &message)
{
    if (handler())
        handler()(message);
    else
        qWarning().noquote() << message;
}

} // namespace zev::text
