// `vexlo-cli import <format> …`: the importers headless, printing their conversions as JSON.
#pragma once

#include <QStringList>

namespace vexlo::cli {

// Arguments after "import": <format> and its own arguments. Answers the process exit status:
// 0 with the conversion as JSON on stdout, 1 with JSON saying why the input was refused, 2 for a
// usage error (on stderr).
int runImport(const QStringList& arguments);

// One format each (arguments after the format's name).
int runImportCurl(const QStringList& arguments);
int runImportPostman(const QStringList& arguments);
// <url-or-path> --preview: prints {"resolvedUrl", "collection", "folders", "requests", "environment",
// "notifications"}, or {"error": <message>} with exit status 1.
int runImportOpenApi(const QStringList& arguments);

}  // namespace vexlo::cli
