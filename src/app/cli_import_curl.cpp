// `vexlo-cli import curl [--preview [--plain]] '<command>'`: the parse and build results of a curl command as JSON,
// and without --preview the request stored as the dialog's "Import into Collection" stores it.
#include <cstdio>

#include "app/cli_headless_state.h"
#include "app/cli_import.h"
#include "app/cli_import_store.h"
#include "core/json.h"
#include "core/records/record_json.h"
#include "interop/curl/curl_build.h"
#include "interop/curl/curl_parse.h"

namespace vexlo::cli {
namespace {

using core::Json;
namespace curl = interop::curl;

// Turns name/value pairs into [{key, value}] in their original order.
Json pairsJson(const std::vector<curl::NameValue>& pairs) {
  Json out = Json::array();
  for (const auto& pair : pairs) out.push_back({{"key", pair.key}, {"value", pair.value}});
  return out;
}

// An absent value becomes JSON null rather than an empty string, so "not given" stays distinct
// from "given empty".
Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Mirrors every field of the parse result, so the printed "parse" object shows exactly what
// `parseCurl` understood.
Json parseJson(const curl::ParsedCurl& parsed) {
  Json form = Json::array();
  for (const auto& part : parsed.form)
    form.push_back({{"key", part.key}, {"value", part.value}, {"isFile", part.isFile}});
  return Json{{"method", parsed.method},
              {"url", parsed.url},
              {"headers", pairsJson(parsed.headers)},
              {"bodyText", optionalText(parsed.bodyText)},
              {"urlencodedPairs", pairsJson(parsed.urlencodedPairs)},
              {"form", std::move(form)},
              {"user", optionalText(parsed.user)},
              {"insecure", parsed.insecure},
              {"warnings", parsed.warnings}};
}

// The request as the build makes it: its stored JSON form without the fields the store fills in.
Json builtRequestJson(const core::records::Request& request) {
  // Copies only the listed keys from the full record. Ids and any other fields the store assigns
  // are left out of the printed "build".
  const Json full = core::records::toJson(request);
  Json out = Json::object();
  for (const char* key : {"name", "method", "url", "headers", "queryParams", "body", "auth", "settings", "scripts",
                          "createdAt", "updatedAt", "deletedAt"})
    out[key] = full.at(key);
  return out;
}

// The request, the environment name and variables the build proposes, and the dialog's preview
// summary, nested under "preview".
Json buildJson(const curl::CurlImport& built) {
  const curl::CurlPreview& p = built.preview;
  return Json{{"request", builtRequestJson(built.request)},
              {"environmentName", built.environmentName},
              {"variables", core::records::toJson(built.variables)},
              {"preview",
               {{"method", p.method},
                {"url", p.url},
                {"name", p.name},
                {"headerCount", p.headerCount},
                {"queryCount", p.queryCount},
                {"bodyMode", p.bodyMode},
                {"authType", p.authType},
                {"warnings", p.warnings}}}};
}

void print(const Json& json) { std::printf("%s\n", core::records::dumpJson(json).c_str()); }

}  // namespace

// Flags may appear anywhere; every other argument counts as command text. Exactly one text is
// required, and --plain without --preview is a usage error.
int runImportCurl(const QStringList& arguments) {
  bool preview = false;
  bool plain = false;
  QStringList texts;
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--preview"))
      preview = true;
    else if (argument == QLatin1String("--plain"))
      plain = true;
    else
      texts << argument;
  }
  // Stored imports are templated: --plain is for previews only.
  if (texts.size() != 1 || (plain && !preview)) {
    std::fputs("usage: vexlo-cli import curl [--preview [--plain]] '<command>'\n", stderr);
    return 2;
  }
  // The whole curl command must arrive as one argument, hence the quoting in the synopsis.
  const std::string text = texts.front().toStdString();
  // A command that does not parse prints {"error": {message, hint, warnings}} with status 1;
  // nothing is stored.
  const curl::ParseResult result = curl::parseCurl(text);
  if (!result) {
    const curl::CurlError& error = result.error();
    print(Json{{"error", {{"message", error.message}, {"hint", error.hint}, {"warnings", error.warnings}}}});
    return 1;
  }
  // The second argument asks for a templated build unless --plain was given. "parse" and "build"
  // are computed in both modes, so the stored output carries them too.
  Json out{{"parse", parseJson(result.value())}, {"build", buildJson(curl::buildCurlImport(result.value(), !plain))}};
  if (preview) {
    print(out);
    return 0;
  }
  // Store failures print the same error shape as parse failures, with an empty hint and no
  // warnings.
  auto failed = [](const std::string& message) {
    print(Json{{"error", {{"message", message}, {"hint", ""}, {"warnings", Json::array()}}}});
    return 1;
  };
  // `out` and `text` are captured by reference, which holds because `runWithHeadlessState` returns
  // only after its event loop has finished.
  return runWithHeadlessState(
      [&out, &text, failed](core::app_state::AppState& state) -> QCoro::Task<int> {
        // Nothing is selected headless: the request goes to the first collection (or a new one).
        state.tree()->setActiveCollection(std::nullopt);
        // The app state parses `text` again itself; the stored request is the app's own import,
        // not the `out` built above.
        const core::imports::ImportOutcome outcome = co_await state.imports()->importCurl(text, true);
        // A refused store prints the outcome's error with status 1.
        if (!outcome.stored) co_return failed(outcome.error);
        // A missing collection or environment id prints as "", and so does the request id when the
        // outcome lists no request.
        out["stored"] = Json{{"collectionId", outcome.collectionId.value_or("")},
                             {"requestId", outcome.requestIds.empty() ? std::string() : outcome.requestIds.front()},
                             {"environmentId", outcome.environmentId.value_or("")}};
        print(out);
        co_return 0;
      },
      failed);
}

}  // namespace vexlo::cli
