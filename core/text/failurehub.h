#pragma once
#include <QString>
#include <functional>

namespace zev::text {

// The program-wide failure handler. The main window installs it when it is
// created; until then failures end the program (see the shell).
using FailureHandler = std::function<void(const QString &message)>;
void installFailureHandler(FailureHandler handler);
bool hasFailureHandler();
void reportFailure(const QString &message);

} // namespace zev::text
