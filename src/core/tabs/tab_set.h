// Open tabs with their drafts and responses, and the pure rules over them: the stored session and the reconciliation
// after a reload.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::tabs {

inline constexpr const char* kSessionKey = "zantro.uiSession";
inline constexpr const char* kDiscardUnsavedKey = "zantro.discardUnsavedOnClose";
// A response body over this size is not kept in the stored session, nor a truncated or spilled one.
inline constexpr std::int64_t kSessionBodyLimitBytes = 256000;

// The tab list of a window: tabs in order, each tab's draft and last response, the active tab.
struct TabSet {
  std::vector<records::Tab> tabs;
  std::map<std::string, records::Request> drafts;
  std::map<std::string, records::ResponseRecord> responses;
  std::optional<std::string> activeTabId;

  const records::Tab* find(const std::string& tabId) const;
  // Position of the tab in `tabs`, or -1.
  int indexOf(const std::string& tabId) const;
  bool operator==(const TabSet&) const = default;
};

// A response as the stored session keeps it: a large, truncated or spilled body is dropped
// (empty, not truncated, no spill path; the byte count kept only for a truncated one).
records::ResponseRecord responseForSession(records::ResponseRecord response);
// The session to store: version 1, the tabs, drafts and active tab, the tree's selection and
// expanded collections, and the responses as responseForSession keeps them.
records::UiSession sessionForStorage(const TabSet& set, const std::optional<std::string>& activeCollectionId,
                                     const std::vector<std::string>& expandedCollectionIds);

struct RestoredSession {
  TabSet set;
  std::optional<std::string> activeCollectionId;
  std::vector<std::string> expandedCollectionIds;
};
// The session stored as `text`, against every request loaded from the database: tabs without a
// draft are skipped, and so are tabs whose request no longer exists unless they were scratch.
// Nothing for a missing, unreadable or foreign value, or when no tab is kept.
std::optional<RestoredSession> restoreSession(const std::optional<std::string>& text,
                                              const std::vector<records::Request>& loadedRequests);

// Brings the tabs in line with freshly loaded requests: tabs that are neither dirty, scratch nor
// showing a loaded request go; clean tabs take the loaded version; dirty ones only when the loaded
// version is newer than the draft. Answers the removed tabs with their last responses.
struct RemovedTab {
  records::Tab tab;
  std::optional<records::ResponseRecord> response;
};
std::vector<RemovedTab> reconcileTabs(TabSet& set, const std::vector<records::Request>& requests);

}  // namespace vexlo::core::tabs
