// `vexlo-cli export`: a collection or folder written as the app's export file, headless.
#pragma once

#include <QStringList>

namespace vexlo::cli {

// Arguments after "export": <collection-id> [--folder <folder-id>] [--records <file>] [--out <dir>].
// Writes the file the app would save, under the name it would offer, into --out (default: the
// current directory) and prints {"path", "fileName", "notification": {"kind", "message"}}. The
// records come from the local database, or with --records from a file holding
// {"collection": …, "folders": […], "requests": […]}. Exit status 0 on success; 1 for a handled
// failure ({"error": …} on stdout: unknown collection or folder, a leaked secret, an unreadable
// records file, a file that cannot be written); 2 for a usage error.
int runExport(const QStringList& arguments);

}  // namespace vexlo::cli
