// `vexlo-cli import openapi <url-or-path> [--preview]`: the Swagger tab's import, headless.
#include "app/cli_headless_state.h"
#include "app/cli_import.h"
#include "app/cli_import_store.h"

#include <cstdio>

#include "core/json.h"
#include "core/records/record_json.h"
#include "core/text/white_space.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/import/openapi_loader.h"
#include "interop/openapi/openapi_import.h"

namespace vexlo::cli {

namespace {

// The synopsis on stderr with status 2, for every malformed argument list.
int usage() {
  std::fputs("usage: vexlo-cli import openapi <url-or-path> [--preview]\n", stderr);
  return 2;
}

void print(const core::Json& json) { std::printf("%s\n", core::records::dumpJson(json).c_str()); }

// Prints {"error": message} with status 1, using "Import failed" when the message is empty. It
// also serves as `runWithHeadlessState`'s failure printer.
int failWith(const std::string& message) {
  print(core::Json{{"error", message.empty() ? std::string("Import failed") : message}});
  return 1;
}

// Stores the document as the Swagger tab does.
int storeOpenApi(const std::string& location) {
  // `location` is captured by reference, which holds because `runWithHeadlessState` runs its event
  // loop to completion before returning.
  return runWithHeadlessState(
      [&location](core::app_state::AppState& state) -> QCoro::Task<int> {
        // The log is made before the import starts, so `shownSince` reports only this import's
        // notifications.
        NotificationLog log(state);
        const core::imports::ImportOutcome outcome = co_await state.imports()->importSwagger(location);
        // A refused import prints the error the Swagger tab would show, not a message carried by
        // the outcome.
        if (!outcome.stored) co_return failWith(state.imports()->swaggerError().toStdString());
        core::Json out = core::Json::object();
        out["resolvedUrl"] = outcome.resolvedUrl;
        // The stored records are merged key by key into `out`, so the output has the same
        // top-level shape as the preview.
        core::Json records = storedRecordsJson(state, outcome);
        for (auto& [key, value] : records.items()) out[key] = std::move(value);
        out["notifications"] = log.shownSince();
        print(out);
        co_return 0;
      },
      failWith);
}

}  // namespace

// Accepts one location plus an optional --preview. Any other "--" option, a second location or a
// location that is blank as JavaScript judges whitespace is a usage error. Without --preview the
// document is stored.
int runImportOpenApi(const QStringList& arguments) {
  bool preview = false;
  QStringList locations;
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--preview")) {
      preview = true;
    } else if (argument.startsWith(QLatin1String("--"))) {
      return usage();
    } else {
      locations << argument;
    }
  }
  if (locations.size() != 1) return usage();
  const std::string location = locations.front().toStdString();
  if (core::text::isJsBlank(location)) return usage();
  if (!preview) return storeOpenApi(location);

  // A preview needs no app state, only a bridge with the commands registered, through which the
  // document is loaded.
  host::HostState state;
  host::Bridge bridge;
  host::registerCommands(bridge, state);
  // Loads from a URL or a path. The result carries the parsed document, its source URL and the
  // resolved URL that is printed.
  core::Result<interop::openapi::LoadedDocument> loaded = host::import::loadOpenApiDocument(bridge, location);
  if (!loaded) {
    return failWith(loaded.error());
  }

  // A preview stores nothing: no workspace, no owner.
  const interop::openapi::ImportResult result =
      interop::openapi::convertOpenApiDocument(loaded->document, loaded->sourceUrl, std::nullopt, std::nullopt);
  // Each record is printed as `toJson` gives it, in the order the conversion produced.
  core::Json folders = core::Json::array();
  for (const auto& folder : result.folders) folders.push_back(core::records::toJson(folder));
  core::Json requests = core::Json::array();
  for (const auto& request : result.requests) requests.push_back(core::records::toJson(request));
  core::Json out = core::Json::object();
  out["resolvedUrl"] = loaded->resolvedUrl;
  out["collection"] = core::records::toJson(result.collection);
  out["folders"] = std::move(folders);
  out["requests"] = std::move(requests);
  out["environment"] = core::records::toJson(result.environments.front());
  // A preview always reports a single "success" notification built from the conversion and the
  // resolved URL.
  out["notifications"] = core::Json::array(
      {{{"kind", "success"}, {"message", interop::openapi::importSuccessMessage(result, loaded->resolvedUrl)}}});
  print(out);
  return 0;
}

}  // namespace vexlo::cli
