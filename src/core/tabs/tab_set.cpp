// The stored tab session and the reconciliation of open tabs with a reload.
#include "core/tabs/tab_set.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"

namespace vexlo::core::tabs {

// The pointer goes into `tabs` and is only good until that vector next changes.
const records::Tab* TabSet::find(const std::string& tabId) const {
  const int index = indexOf(tabId);
  return index < 0 ? nullptr : &tabs[static_cast<std::size_t>(index)];
}

// Linear scan; when ids repeat, the first match is answered.
int TabSet::indexOf(const std::string& tabId) const {
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].id == tabId) return static_cast<int>(i);
  return -1;
}

records::ResponseRecord responseForSession(records::ResponseRecord response) {
  // The response is kept as it is only when it is small, whole and not spilled. Otherwise its body
  // is dropped. For example, 300000 bytes that are not truncated end with the body cleared and
  // bodyBytes set to 0. A truncated response keeps its bodyBytes but loses the truncated flag.
  if (response.bodyBytes <= kSessionBodyLimitBytes && !response.bodyTruncated && !response.bodySpillPath)
    return response;
  const bool truncated = response.bodyTruncated;
  response.body.clear();
  response.bodyTruncated = false;
  response.bodySpillPath.reset();
  if (!truncated) response.bodyBytes = 0;
  return response;
}

records::UiSession sessionForStorage(const TabSet& set, const std::optional<std::string>& activeCollectionId,
                                     const std::vector<std::string>& expandedCollectionIds) {
  records::UiSession session;
  session.version = 1;
  session.tabs = set.tabs;
  session.drafts = set.drafts;
  session.activeTabId = set.activeTabId;
  session.activeCollectionId = activeCollectionId;
  session.expandedCollectionIds = expandedCollectionIds;
  // Only the responses are filtered; tabs, drafts and the active id are copied unchanged.
  for (const auto& [tabId, response] : set.responses) session.responses[tabId] = responseForSession(response);
  return session;
}

std::optional<RestoredSession> restoreSession(const std::optional<std::string>& text,
                                              const std::vector<records::Request>& loadedRequests) {
  if (!text) return std::nullopt;
  const Json json = records::parseJsonText(*text);
  // Unparsable text or a value that is not an object restores nothing.
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  const Json* tabsJson = json.contains("tabs") ? &json.at("tabs") : nullptr;
  // A value without a "tabs" array is rejected before the full read.
  if (!tabsJson || !tabsJson->is_array()) return std::nullopt;
  std::optional<records::UiSession> stored = records::uiSessionFromJson(json);
  if (!stored) return std::nullopt;

  std::unordered_set<std::string> loaded;
  loaded.reserve(loadedRequests.size());
  for (const records::Request& request : loadedRequests) loaded.insert(request.id);

  RestoredSession restored;
  std::unordered_set<std::string> keptIds;
  for (const records::Tab& tab : stored->tabs) {
    // Two stored tabs with one id would share a draft: the first one wins.
    if (keptIds.contains(tab.id)) continue;
    // A tab without a stored draft is skipped.
    auto draft = stored->drafts.find(tab.id);
    if (draft == stored->drafts.end()) continue;
    const bool wasScratch = tab.scratch.value_or(false);
    // The draft's own id may differ from the tab's requestId, and either one being loaded keeps a
    // non-scratch tab.
    const bool draftLoaded = loaded.contains(draft->second.id);
    if (!wasScratch && !loaded.contains(tab.requestId) && !draftLoaded) continue;
    records::Tab kept;
    kept.id = tab.id;
    // The kept tab points at the draft's request, not at the stored requestId.
    kept.requestId = draft->second.id;
    kept.dirty = tab.dirty;
    // Scratch stays set only while the draft's request isn't loaded; otherwise it is left unset.
    if (wasScratch && !draftLoaded) kept.scratch = true;
    restored.set.drafts[tab.id] = records::normalizeDraft(draft->second);
    if (auto response = stored->responses.find(tab.id); response != stored->responses.end())
      restored.set.responses[tab.id] = response->second;
    restored.set.tabs.push_back(std::move(kept));
    keptIds.insert(tab.id);
  }
  if (restored.set.tabs.empty()) return std::nullopt;
  // The stored active tab wins only if it was kept; otherwise the last kept tab becomes active.
  if (stored->activeTabId && keptIds.contains(*stored->activeTabId))
    restored.set.activeTabId = stored->activeTabId;
  else
    restored.set.activeTabId = restored.set.tabs.back().id;
  restored.activeCollectionId = stored->activeCollectionId;
  restored.expandedCollectionIds = std::move(stored->expandedCollectionIds);
  return restored;
}

namespace {

// Does the stored version replace a dirty draft? Only when it is strictly newer; a draft without
// a timestamp always loses.
bool remoteWins(const records::Request& stored, const records::Request& draft) {
  // When the draft's timestamp is empty, the stored version wins whatever its own timestamp is.
  if (draft.updatedAt.empty()) return true;
  return records::isStrictlyLater(stored.updatedAt, draft.updatedAt);
}

}  // namespace

std::vector<RemovedTab> reconcileTabs(TabSet& set, const std::vector<records::Request>& requests) {
  std::unordered_map<std::string, const records::Request*> byId;
  byId.reserve(requests.size());
  // emplace keeps the first request of any repeated id.
  for (const records::Request& request : requests) byId.emplace(request.id, &request);

  std::vector<RemovedTab> removed;
  std::vector<records::Tab> kept;
  for (records::Tab& tab : set.tabs) {
    const bool scratch = tab.scratch.value_or(false);
    auto request = byId.find(tab.requestId);
    // Removal needs all three conditions: clean, not scratch, and request absent. A dirty tab
    // whose request vanished stays, with its draft untouched.
    if (!tab.dirty && !scratch && request == byId.end()) {
      RemovedTab gone{tab, std::nullopt};
      if (auto response = set.responses.find(tab.id); response != set.responses.end()) {
        gone.response = std::move(response->second);
        set.responses.erase(response);
      }
      set.drafts.erase(tab.id);
      removed.push_back(std::move(gone));
      continue;
    }
    // Scratch tabs never take a loaded version.
    if (!scratch && request != byId.end()) {
      auto draft = set.drafts.find(tab.id);
      if (!tab.dirty) {
        set.drafts[tab.id] = *request->second;
      } else if (draft == set.drafts.end() || remoteWins(*request->second, draft->second)) {
        set.drafts[tab.id] = *request->second;
        tab.dirty = false;
      }
    }
    kept.push_back(std::move(tab));
  }
  set.tabs = std::move(kept);
  // An active id that is unset or names a removed tab falls to the first remaining tab.
  if (!set.activeTabId || set.indexOf(*set.activeTabId) < 0)
    set.activeTabId = set.tabs.empty() ? std::nullopt : std::optional<std::string>(set.tabs.front().id);
  return removed;
}

}  // namespace vexlo::core::tabs
