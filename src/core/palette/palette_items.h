// The palette's items and the request search: building, filtering and highlighting, as plain functions.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::palette {

// What an item does when it runs.
enum class ItemAction {
  SendRequest,  // cancels the active tab's send while it runs, else sends it
  SaveRequest,
  NewRequest,
  CloseTab,
  FindRequest,        // expands the title bar's request search
  OpenRequest,        // target: the request id
  SwitchEnvironment,  // target: the environment id, collection: its collection id
  OpenHistory,
  ImportCollection,
  ToggleTheme,
};

// The shortcut an item shows. The keys and their texts belong to the window, which tells the
// palette how each is written on this platform.
enum class ShortcutKey { None, Send, Save, NewRequest, CloseTab, FindRequest };

struct PaletteItem {
  QString label;
  QString hint;
  ShortcutKey shortcut = ShortcutKey::None;
  ItemAction action = ItemAction::SendRequest;
  std::string target;
  std::string collectionId;
};

// At most this many items are listed, whatever the text.
inline constexpr std::size_t kMaxItems = 40;
// At most this many requests are offered by the title bar's search.
inline constexpr std::size_t kMaxSearchResults = 12;

// Every item in the order it is listed: the actions, one per loaded request (name; method and
// URL as its hint), one per environment (its collection's name as the hint), then navigation.
std::vector<PaletteItem> buildItems(const std::vector<records::Request>& requests,
                                    const std::vector<records::Environment>& environments,
                                    const std::vector<records::Collection>& collections);

// The items whose label or hint contains `text` ignoring case (all for an empty text), at most
// the first 40.
std::vector<PaletteItem> filterItems(const std::vector<PaletteItem>& items, const QString& text);

// The palette's two lines when nothing matches `text`.
QString noResultsTitle(const QString& text);
QString noResultsHint();

// A request offered by the search.
struct SearchResult {
  std::string requestId;
  QString name;
  QString method;
  QString badge;
};

// The requests whose name, method or URL contains the trimmed text ignoring case, in list order,
// at most 12; none for a blank text.
std::vector<SearchResult> searchRequests(const std::vector<records::Request>& requests, const QString& text);

// A method as a narrow badge shows it: "DEL" for DELETE, "OPT" for OPTIONS, others as they are.
QString methodBadge(const QString& method);

// The highlighted row after moving by `delta` over `count` rows: kept inside the list.
int movedHighlight(int current, int delta, int count);

}  // namespace vexlo::core::palette
