// main() of `vexlo-cli`, the headless tool: native commands, sending, imports and code snippets.
#include <QCoreApplication>

#include <cstdio>

#include "app/cli_export.h"
#include "app/cli_import.h"
#include "app/cli_invoke.h"
#include "app/cli_send.h"
#include "app/cli_snippet.h"
#include "core/app_identity.h"

namespace {

// Printed on stderr when no verb is given or the verb is unknown; every such case exits with
// status 2.
void printUsage() {
  std::fputs(
      "usage: vexlo-cli <command> …\n"
      "  invoke <command> ['<json arguments>']   run a native command; prints the JSON result\n"
      "  send <request-id | request.json> [--environment <name> | --environment-file <file>]\n"
      "       [--globals-file <file>]             send a request as the app would; prints a JSON report\n"
      "  snippet --target <id> [--settings '<json>'] <request.json> | --list   print a code snippet, or the targets\n"
      "  copy-curl <request.json>                print the sidebar's cURL copy of a request\n"
      "  export <collection-id> [--folder <folder-id>] [--records <file>] [--out <dir>]\n"
      "                                          write a collection's (or folder's) export file; prints JSON\n"
      "  import curl|postman|openapi … [--preview]  store a curl command, Postman file or OpenAPI document\n"
      "                                          (or with --preview only print what it imports as, JSON)\n"
      "  --version                               print the version\n",
      stderr);
}

}  // namespace

// Skips the program name, takes the first argument as the verb, and hands the rest to that verb's
// command, whose return value becomes the exit status.
int main(int argc, char** argv) {
  // Created before any command runs; `runWithHeadlessState` later runs this application's event
  // loop.
  QCoreApplication app(argc, argv);
  // The name and version come from the app's identity constants and are set before any command
  // runs.
  QCoreApplication::setApplicationName(QString::fromLatin1(vexlo::core::identity::kIdentifier));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(vexlo::core::identity::kVersion));

  // `arguments()` includes the program path first, so it is dropped here.
  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) {
    printUsage();
    return 2;
  }
  // The verb is removed, so each command sees only its own arguments, e.g. "export c1 --out d"
  // passes ["c1", "--out", "d"].
  const QString verb = args.takeFirst();
  if (verb == QLatin1String("invoke")) return vexlo::cli::runInvoke(args);
  if (verb == QLatin1String("send")) return vexlo::cli::runSend(args);
  if (verb == QLatin1String("snippet")) return vexlo::cli::runSnippet(args);
  if (verb == QLatin1String("copy-curl")) return vexlo::cli::runCopyCurl(args);
  if (verb == QLatin1String("import")) return vexlo::cli::runImport(args);
  if (verb == QLatin1String("export")) return vexlo::cli::runExport(args);
  // --version is recognised only as the first argument; after a verb it goes to that command.
  if (verb == QLatin1String("--version")) {
    std::printf("%s\n", vexlo::core::identity::kVersion);
    return 0;
  }
  // Any unrecognised verb, including an option other than --version, falls through to the usage
  // text.
  printUsage();
  return 2;
}
