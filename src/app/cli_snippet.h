// `vexlo-cli snippet` and `vexlo-cli copy-curl`: code snippets and the sidebar's cURL copy, headless.
#pragma once

#include <QStringList>

namespace vexlo::cli {

// Arguments after "snippet": --target <id> [--settings '<json>'] <request.json>, or --list.
// Prints the snippet text exactly (no line break added) or the target list as JSON. Exit status 0
// on success, 1 when the request file cannot be read or is no JSON object, 2 for a usage error
// (unknown target, settings that are not JSON, missing or extra arguments).
int runSnippet(const QStringList& arguments);

// Arguments after "copy-curl": <request.json>. Prints the command line exactly; exit status as above.
int runCopyCurl(const QStringList& arguments);

}  // namespace vexlo::cli
