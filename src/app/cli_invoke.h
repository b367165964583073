// `vexlo-cli invoke`: runs one native command through the same bridge as the app.
#pragma once

#include <QStringList>

namespace vexlo::cli {

// Arguments after "invoke": <command> ['<json arguments>']. Answers the process exit status:
// 0 with the result as JSON on stdout, 1 with the error text on stderr, 2 for a usage error.
int runInvoke(const QStringList& arguments);

}  // namespace vexlo::cli
