// Building and filtering the palette's items and the title bar's request search results.
#include "core/palette/palette_items.h"

#include <algorithm>

namespace vexlo::core::palette {
namespace {

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

bool containsIgnoringCase(const QString& haystack, const QString& needle) {
  return haystack.contains(needle, Qt::CaseInsensitive);
}

// A fixed action has neither a target nor a collection id, so both are left empty.
PaletteItem action(const char* label, const char* hint, ShortcutKey shortcut, ItemAction what) {
  return PaletteItem{QString::fromUtf8(label), QString::fromUtf8(hint), shortcut, what, {}, {}};
}

}  // namespace

std::vector<PaletteItem> buildItems(const std::vector<records::Request>& requests,
                                    const std::vector<records::Environment>& environments,
                                    const std::vector<records::Collection>& collections) {
  std::vector<PaletteItem> items;
  // Room for 8 items beyond the requests and environments: the 5 actions added first plus the 3
  // navigation items added last.
  items.reserve(requests.size() + environments.size() + 8);
  items.push_back(action("Send request", "Action", ShortcutKey::Send, ItemAction::SendRequest));
  items.push_back(action("Save request", "Action", ShortcutKey::Save, ItemAction::SaveRequest));
  items.push_back(action("New request", "Action", ShortcutKey::NewRequest, ItemAction::NewRequest));
  items.push_back(action("Close tab", "Action", ShortcutKey::CloseTab, ItemAction::CloseTab));
  items.push_back(action("Find request", "Action", ShortcutKey::FindRequest, ItemAction::FindRequest));
  for (const records::Request& request : requests) {
    // The hint joins method and URL with a space; for example, method "GET" and URL "/users" give
    // "GET /users", so typing a method or a URL fragment also finds the request.
    items.push_back(PaletteItem{fromStd(request.name),
                                fromStd(request.method) + QLatin1Char(' ') + fromStd(request.url), ShortcutKey::None,
                                ItemAction::OpenRequest, request.id, request.collectionId});
  }
  for (const records::Environment& environment : environments) {
    // A linear search for the collection that owns the environment; when there is none, the hint
    // stays empty and only the label can match.
    const auto owner = std::find_if(collections.begin(), collections.end(),
                                    [&](const records::Collection& c) { return c.id == environment.collectionId; });
    items.push_back(PaletteItem{QStringLiteral("Switch env: ") + fromStd(environment.name),
                                owner == collections.end() ? QString() : fromStd(owner->name), ShortcutKey::None,
                                ItemAction::SwitchEnvironment, environment.id, environment.collectionId});
  }
  items.push_back(action("Open history", "Navigate", ShortcutKey::None, ItemAction::OpenHistory));
  items.push_back(action("Import collection", "Navigate", ShortcutKey::None, ItemAction::ImportCollection));
  items.push_back(action("Toggle theme", "Navigate", ShortcutKey::None, ItemAction::ToggleTheme));
  return items;
}

std::vector<PaletteItem> filterItems(const std::vector<PaletteItem>& items, const QString& text) {
  std::vector<PaletteItem> kept;
  for (const PaletteItem& item : items) {
    // The cap is checked before each item, so scanning stops as soon as 40 items are kept and
    // later matches are dropped; the items keep their listed order.
    if (kept.size() == kMaxItems) break;
    if (text.isEmpty() || containsIgnoringCase(item.label, text) || containsIgnoringCase(item.hint, text))
      kept.push_back(item);
  }
  return kept;
}

QString noResultsTitle(const QString& text) {
  return QStringLiteral("No results for ") + QChar(0x201C) + text + QChar(0x201D);
}

QString noResultsHint() {
  return QStringLiteral("Try a request name, method or URL, or an action like Send, Save or New.");
}

std::vector<SearchResult> searchRequests(const std::vector<records::Request>& requests, const QString& text) {
  // Trimming makes "  get " match like "get", and a text of spaces alone returns no results
  // without scanning.
  const QString needle = text.trimmed();
  std::vector<SearchResult> results;
  if (needle.isEmpty()) return results;
  for (const records::Request& request : requests) {
    // Scanning stops once 12 results are found, so later requests never appear, whatever they
    // contain.
    if (results.size() == kMaxSearchResults) break;
    const QString name = fromStd(request.name);
    const QString method = fromStd(request.method);
    // The URL is converted only when neither the name nor the method matched.
    if (containsIgnoringCase(name, needle) || containsIgnoringCase(method, needle) ||
        containsIgnoringCase(fromStd(request.url), needle)) {
      results.push_back(SearchResult{request.id, name, method, methodBadge(method)});
    }
  }
  return results;
}

QString methodBadge(const QString& method) {
  // The comparison is case-sensitive: "delete" is returned unchanged.
  if (method == QLatin1String("DELETE")) return QStringLiteral("DEL");
  if (method == QLatin1String("OPTIONS")) return QStringLiteral("OPT");
  return method;
}

int movedHighlight(int current, int delta, int count) {
  // Without this guard, count 0 would give std::clamp a range from 0 to -1. For example, current 2
  // with delta -5 over 4 rows gives 0, and delta +5 gives 3.
  if (count <= 0) return 0;
  return std::clamp(current + delta, 0, count - 1);
}

}  // namespace vexlo::core::palette
