#pragma once
#include "core/text/failure.h"
#include "core/text/failurehub.h"

#include <exception>
#include <utility>

namespace zev::text {

// Runs one of our event handlers at the boundary with Qt's frames: Debian's
// Qt has no exception tables, so a failure must end here, handed to the
// program's failure handler, and never unwind into the event loop. Returns
// whether the handler ran to its end. For a timer:
//     connect(&tmrResult, &QTimer::timeout, this, [this] { guarded([this] { tmrResultTimer(); }); });
template <typename Handler>
bool guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const Failure &failure) {
        reportFailure(failure.message());
    } catch (const std::exception &failure) {
        reportFailure(QString::fromLocal8Bit(failure.what()));
    }
    return false;
}

} // namespace zev::text
