// The palette and the request search: their state, lists and actions.
#include "core/palette/palette_store.h"

#include "core/app_state/frame_state.h"
#include "core/app_state/workspace_data.h"
#include "core/editor/request_editor.h"
#include "core/environments/variables_store.h"
#include "core/imports/import_store.h"
#include "core/tabs/tabs_store.h"

namespace vexlo::core::palette {

// Each role name at position i becomes role Qt::UserRole + 1 + i, and a row holds its values in
// the same order.
RowListModel::RowListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

int RowListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
  // Turns a role back into its position; for example, Qt::UserRole + 2 is position 1, which is the
  // hint in the palette's model. A row with fewer values yields an empty QVariant.
  const int column = role - Qt::UserRole - 1;
  if (!index.isValid() || index.row() >= rowCount() || column < 0 || column >= roles_.size()) return {};
  return rows_[static_cast<std::size_t>(index.row())].value(column);
}

QHash<int, QByteArray> RowListModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + 1 + i, roles_[i]);
  return names;
}

// The whole model is reset, so views reload every row instead of receiving row-by-row inserts or
// removals.
void RowListModel::setRows(std::vector<QVariantList> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// The stores are held by reference and so must outlive this object. The role lists follow the
// order in which refilter and refreshSearch fill each row.
PaletteStore::PaletteStore(app_state::WorkspaceData& data, app_state::FrameState& frame, tabs::TabsStore& tabs,
                           editor::RequestEditor& editor, environments::VariablesStore& variables,
                           imports::ImportStore& imports, QObject* parent)
    : QObject(parent),
      data_(data),
      frame_(frame),
      tabs_(tabs),
      editor_(editor),
      variables_(variables),
      imports_(imports),
      model_({"label", "hint", "shortcut"}),
      searchModel_({"requestId", "name", "method", "badge"}) {
  // Lists shown while open follow renames, deletes and new environments.
  connect(&data_, &app_state::WorkspaceData::treeChanged, this, [this] {
    // Rebuilding also refilters, which moves the highlight back to the first item.
    if (open_) rebuild();
    if (searchExpanded_) refreshSearch();
  });
  connect(&data_, &app_state::WorkspaceData::environmentsChanged, this, [this] {
    // The request search has no environments in it, so only the palette is rebuilt.
    if (open_) rebuild();
  });
}

void PaletteStore::setShortcutTextSource(ShortcutTextSource source) { shortcutText_ = std::move(source); }

void PaletteStore::setPaletteOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  if (open_) {
    // Opening the palette collapses the request search, which also clears its text.
    setSearchExpanded(false);
    rebuild();
  } else {
    // The text and the lists exist only while the palette is open.
    text_.clear();
    all_.clear();
    shown_.clear();
    model_.setRows({});
    highlighted_ = 0;
    Q_EMIT textChanged();
    Q_EMIT itemsChanged();
    Q_EMIT highlightedChanged();
  }
  // Emitted after the list and highlight signals, so a handler of this signal already sees the
  // emptied lists.
  Q_EMIT paletteOpenChanged();
}

void PaletteStore::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  Q_EMIT textChanged();
  // While the palette is closed, the text is only stored; the next opening rebuilds and filters
  // with it.
  if (open_) refilter();
}

void PaletteStore::rebuild() {
  all_ = buildItems(data_.requests, data_.environments, data_.collections);
  refilter();
}

void PaletteStore::refilter() {
  shown_ = filterItems(all_, text_);
  std::vector<QVariantList> rows;
  rows.reserve(shown_.size());
  for (const PaletteItem& item : shown_) {
    // Left empty for items without a shortcut, or while no text source is set.
    const QString shortcut =
        item.shortcut == ShortcutKey::None || !shortcutText_ ? QString() : shortcutText_(item.shortcut);
    rows.push_back({item.label, item.hint, shortcut});
  }
  model_.setRows(std::move(rows));
  // The highlight returns to 0 even when nothing is shown, so an empty list still reports 0.
  highlighted_ = 0;
  Q_EMIT itemsChanged();
  Q_EMIT highlightedChanged();
}

void PaletteStore::setHighlighted(int index) {
  // Out-of-range or unchanged indexes are ignored, so moving over an empty list (where
  // movedHighlight gives 0 and count is 0) changes nothing.
  if (index < 0 || index >= count() || index == highlighted_) return;
  highlighted_ = index;
  Q_EMIT highlightedChanged();
}

void PaletteStore::moveHighlight(int delta) { setHighlighted(movedHighlight(highlighted_, delta, count())); }

// Both texts are empty while the palette is closed, even though shown_ is empty then.
QString PaletteStore::emptyTitle() const { return open_ && shown_.empty() ? noResultsTitle(text_) : QString(); }

QString PaletteStore::emptyHint() const { return open_ && shown_.empty() ? noResultsHint() : QString(); }

QString PaletteStore::placeholder() {
  return QStringLiteral("Search requests, environments, navigate") + QChar(0x2026);
}

void PaletteStore::run(int index) {
  // The item is copied before closing, which empties the list.
  const bool valid = index >= 0 && index < count();
  // The item is copied by value: setPaletteOpen(false) clears shown_, and a reference into it
  // would dangle.
  const PaletteItem item = valid ? shown_[static_cast<std::size_t>(index)] : PaletteItem{};
  setPaletteOpen(false);
  // The action runs with the palette already closed; for FindRequest this leaves the search
  // expanded, because closing the palette never collapses it.
  if (valid) runAction(item);
}

void PaletteStore::runAction(const PaletteItem& item) {
  switch (item.action) {
    case ItemAction::SendRequest: editor_.sendOrCancel(); break;
    case ItemAction::SaveRequest: tabs_.saveActive(); break;
    case ItemAction::NewRequest: tabs_.createNewRequest(); break;
    case ItemAction::CloseTab:
      // Does nothing when there is no active tab, whose id text is then empty.
      if (!tabs_.activeTabIdText().isEmpty()) tabs_.requestCloseTab(tabs_.activeTabIdText());
      break;
    case ItemAction::FindRequest: setSearchExpanded(true); break;
    case ItemAction::OpenRequest: tabs_.openRequest(QString::fromStdString(item.target)); break;
    case ItemAction::SwitchEnvironment:
      // Takes the collection id first and the environment id second, as buildItems stored them in
      // collectionId and target.
      variables_.setActiveEnvironment(QString::fromStdString(item.collectionId), QString::fromStdString(item.target));
      break;
    case ItemAction::OpenHistory: frame_.setHistoryOpen(true); break;
    case ItemAction::ImportCollection: imports_.setImportOpen(true); break;
    case ItemAction::ToggleTheme: frame_.toggleTheme(); break;
  }
}

void PaletteStore::setSearchExpanded(bool expanded) {
  if (expanded == searchExpanded_) return;
  searchExpanded_ = expanded;
  // Clearing the text refreshes the search, which empties its results and its model.
  if (!searchExpanded_) setSearchText(QString());
  Q_EMIT searchExpandedChanged();
}

void PaletteStore::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  Q_EMIT searchTextChanged();
  // The results are refreshed even while the search is collapsed; a blank text gives none.
  refreshSearch();
}

void PaletteStore::refreshSearch() {
  results_ = searchRequests(data_.requests, searchText_);
  std::vector<QVariantList> rows;
  rows.reserve(results_.size());
  for (const SearchResult& result : results_) {
    rows.push_back({QString::fromStdString(result.requestId), result.name, result.method, result.badge});
  }
  searchModel_.setRows(std::move(rows));
  // Each new text moves the highlight back to the first result.
  searchHighlighted_ = 0;
  Q_EMIT searchResultsChanged();
  Q_EMIT searchHighlightedChanged();
}

void PaletteStore::setSearchHighlighted(int index) {
  if (index < 0 || index >= searchCount() || index == searchHighlighted_) return;
  searchHighlighted_ = index;
  Q_EMIT searchHighlightedChanged();
}

void PaletteStore::moveSearchHighlight(int delta) {
  setSearchHighlighted(movedHighlight(searchHighlighted_, delta, searchCount()));
}

QString PaletteStore::searchEmptyText() const {
  // Nothing is shown for a blank text, because searchRequests returns no results without scanning.
  return searchHasQuery() && results_.empty() ? QStringLiteral("No matching requests") : QString();
}

void PaletteStore::setFindInResponse(bool inResponse) {
  if (inResponse == findInResponse_) return;
  findInResponse_ = inResponse;
  Q_EMIT findInResponseChanged();
}

void PaletteStore::openSearchResult(int index) {
  if (index < 0 || index >= searchCount()) return;
  // The id is copied first, because collapsing clears the text, refreshSearch empties results_,
  // and the index would then point past the end.
  const QString requestId = QString::fromStdString(results_[static_cast<std::size_t>(index)].requestId);
  setSearchExpanded(false);
  tabs_.openRequest(requestId);
}

}  // namespace vexlo::core::palette
