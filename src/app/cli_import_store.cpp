// What `vexlo-cli import …` prints of a stored import: the records and the notifications shown.
#include "app/cli_import_store.h"

#include <algorithm>

#include "core/records/record_json.h"

namespace vexlo::cli {

namespace records = core::records;
using core::Json;

// Records the ids of the toasts already on show, so later calls can tell which ones are new.
NotificationLog::NotificationLog(core::app_state::AppState& state) : state_(state) {
  for (const core::app_state::Toast& toast : state_.toasts()->toasts()) before_.push_back(toast.id);
}

// Lists, in the order `toasts()` gives them, every toast whose id was not on show at construction.
// A toast shown and then dismissed in between is not listed.
Json NotificationLog::shownSince() const {
  Json out = Json::array();
  for (const core::app_state::Toast& toast : state_.toasts()->toasts()) {
    if (std::find(before_.begin(), before_.end(), toast.id) != before_.end()) continue;
    out.push_back(Json{{"kind", toast.kind.toStdString()}, {"message", toast.message.toStdString()}});
  }
  return out;
}

// Looks the outcome's ids up in the app state after the store and prints the stored records.
// Secret values in collection and environment variables are blanked before printing; each list
// keeps the outcome's id order.
Json storedRecordsJson(const core::app_state::AppState& state, const core::imports::ImportOutcome& outcome) {
  Json out = Json::object();
  out["collection"] = nullptr;
  if (outcome.collectionId) {
    for (const records::Collection& c : state.collections()) {
      if (c.id != *outcome.collectionId) continue;
      records::Collection shown = c;
      // Blanks a copy of the variables; the state's own collection keeps its secret values.
      shown.variables = records::blankSecretValues(shown.variables);
      out["collection"] = records::toJson(shown);
    }
  }
  // In the order the import made them.
  Json folders = Json::array();
  // An id that no folder in the state has is skipped silently, and so is a request id below.
  for (const std::string& id : outcome.folderIds) {
    for (const records::Folder& f : state.folders())
      if (f.id == id) folders.push_back(records::toJson(f));
  }
  Json requests = Json::array();
  for (const std::string& id : outcome.requestIds) {
    for (const records::Request& r : state.requests())
      if (r.id == id) requests.push_back(records::toJson(r));
  }
  out["folders"] = std::move(folders);
  out["requests"] = std::move(requests);
  out["environment"] = nullptr;
  if (outcome.environmentId) {
    for (const records::Environment& e : state.environments()) {
      if (e.id != *outcome.environmentId) continue;
      records::Environment shown = e;
      shown.variables = records::blankSecretValues(shown.variables);
      // Printed with its secret values blanked, like the collection.
      out["environment"] = records::toJson(shown);
    }
  }
  return out;
}

}  // namespace vexlo::cli
