// `vexlo-cli import <format> …`: hands the arguments to the format's command.
#include "app/cli_import.h"

#include <cstdio>

namespace vexlo::cli {

// Dispatches on the first argument and passes the rest to that format. A missing format reads as
// an empty string, so it, like any unknown format, prints all three synopses and returns 2.
int runImport(const QStringList& arguments) {
  const QString format = arguments.value(0);
  if (format == QLatin1String("curl")) return runImportCurl(arguments.mid(1));
  if (format == QLatin1String("postman")) return runImportPostman(arguments.mid(1));
  if (format == QLatin1String("openapi")) return runImportOpenApi(arguments.mid(1));
  std::fputs(
      "usage: vexlo-cli import curl [--preview [--plain]] '<command>'\n"
      "       vexlo-cli import postman <file> [--preview] [--collection <id>]\n"
      "       vexlo-cli import openapi <url-or-path> [--preview]\n",
      stderr);
  return 2;
}

}  // namespace vexlo::cli
