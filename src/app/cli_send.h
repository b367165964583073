// `vexlo-cli send`: a stored or described request through the send pipeline, headless.
#pragma once

#include <QStringList>

namespace vexlo::cli {

// Prints the report as one JSON object; answers 0 when the request was sent, no script failed and
// every test passed, 1 otherwise, 2 on a usage error.
int runSend(const QStringList& arguments);

}  // namespace vexlo::cli
