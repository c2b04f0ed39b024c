#include "failurehub.h"

#include <QDebug>

namespace zev {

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

} // namespace zev
