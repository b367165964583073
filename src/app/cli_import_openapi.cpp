// `vexlo-cli import openapi <url-or-path> --preview`: the Swagger tab's import, headless.
#include "app/cli_import.h"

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

// Storing an import needs the application state's import store, which this tool does not have
// yet: only the preview is offered.
int usage() {
  std::fputs("usage: vexlo-cli import openapi <url-or-path> --preview\n", stderr);
  return 2;
}

void print(const core::Json& json) { std::printf("%s\n", core::records::dumpJson(json).c_str()); }

}  // namespace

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
  if (!preview || locations.size() != 1) return usage();
  const std::string location = locations.front().toStdString();
  if (core::text::isJsBlank(location)) return usage();

  host::HostState state;
  host::Bridge bridge;
  host::registerCommands(bridge, state);
  core::Result<interop::openapi::LoadedDocument> loaded = host::import::loadOpenApiDocument(bridge, location);
  if (!loaded) {
    print(core::Json{{"error", loaded.error().empty() ? std::string("Import failed") : loaded.error()}});
    return 1;
  }

  // A preview stores nothing: no workspace, no owner.
  const interop::openapi::ImportResult result =
      interop::openapi::convertOpenApiDocument(loaded->document, loaded->sourceUrl, std::nullopt, std::nullopt);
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
  out["notifications"] = core::Json::array(
      {{{"kind", "success"}, {"message", interop::openapi::importSuccessMessage(result, loaded->resolvedUrl)}}});
  print(out);
  return 0;
}

}  // namespace vexlo::cli
