// EnvironmentSwitcher: filtering, the highlight rules and picking.
#include "core/environments/environment_switcher.h"

#include "core/app_state/workspace_data.h"
#include "core/environments/variables_store.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::environments {

namespace {
QString qstr(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// Environment and role changes rebuild the rows, and rebuild also emits listChanged. Tree and
// active-collection changes leave the rows as they are and only re-signal listChanged, because
// only labelOnly and canAdd read them. The closing rebuild call puts the "No environment" row in
// place before the view first reads the model.
EnvironmentSwitcher::EnvironmentSwitcher(app_state::WorkspaceData& data, VariablesStore& variables,
                                         tree::TreeStore& tree, QObject* parent)
    : QAbstractListModel(parent), data_(data), variables_(variables), tree_(tree) {
  connect(&data_, &app_state::WorkspaceData::environmentsChanged, this, &EnvironmentSwitcher::rebuild);
  connect(&data_, &app_state::WorkspaceData::roleChanged, this, &EnvironmentSwitcher::rebuild);
  connect(&data_, &app_state::WorkspaceData::treeChanged, this, &EnvironmentSwitcher::listChanged);
  connect(&tree_, &tree::TreeStore::activeCollectionIdChanged, this, &EnvironmentSwitcher::listChanged);
  rebuild();
}

QVariantMap EnvironmentSwitcher::texts() {
  return QVariantMap{
      {QStringLiteral("noEnvironment"), QStringLiteral("No environment")},
      {QStringLiteral("search"), QStringLiteral("Search environments")},
      {QStringLiteral("noMatches"), QStringLiteral("No matching environments")},
      {QStringLiteral("add"), QStringLiteral("Add environment")},
      {QStringLiteral("toggleLabel"), QStringLiteral("Toggle variables")},
      {QStringLiteral("toggleTip"), QStringLiteral("Environment variables")},
      {QStringLiteral("listLabel"), QStringLiteral("Environments")},
  };
}

int EnvironmentSwitcher::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EnvironmentSwitcher::data(const QModelIndex& index, int role) const {
  // Rows outside the list yield an empty QVariant.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case EntryIdRole: return qstr(entry.id);
    // The "No environment" row is told apart by its empty id, not by its name.
    case NameRole: return entry.id.empty() ? QStringLiteral("No environment") : qstr(entry.name);
    case CheckedRole: return entry.checked;
    // The highlight is read from highlight_ and not stored per entry, so moving it only needs a
    // dataChanged for HighlightedRole.
    case HighlightedRole: return index.row() == highlight_;
    case IsNoneRole: return entry.id.empty();
    case DeleteTipRole: return entry.id.empty() ? QString() : deleteTip(qstr(entry.name));
    default: return {};
  }
}

QHash<int, QByteArray> EnvironmentSwitcher::roleNames() const {
  return {{EntryIdRole, "entryId"},         {NameRole, "name"},     {CheckedRole, "checked"},
          {HighlightedRole, "highlighted"}, {IsNoneRole, "isNone"}, {DeleteTipRole, "deleteTip"}};
}

QString EnvironmentSwitcher::deleteTip(const QString& name) const {
  return QStringLiteral("Delete \u201C") + name + QStringLiteral("\u201D");
}

// rebuild always inserts the "No environment" row, so with a non-empty search a single row means
// no environment matched. For example, searching "prod" over "dev" and "stage" leaves one row, so
// this is true.
bool EnvironmentSwitcher::noMatches() const { return !search_.trimmed().isEmpty() && entries_.size() == 1; }

// With no active collection and no environments there is nothing to switch to.
bool EnvironmentSwitcher::labelOnly() const { return !tree_.activeCollectionId() && data_.environments.empty(); }

QString EnvironmentSwitcher::triggerText() const {
  const records::Environment* active = variables_.activeEnvironment();
  return active ? qstr(active->name) : QStringLiteral("No environment");
}

bool EnvironmentSwitcher::triggerWarning() const { return variables_.activeEnvironment() == nullptr; }

QString EnvironmentSwitcher::triggerTip() const {
  const records::Environment* active = variables_.activeEnvironment();
  return active ? QStringLiteral("Active: ") + qstr(active->name)
                : QStringLiteral("No environment selected \u2014 pick or create one to resolve {{variables}}");
}

bool EnvironmentSwitcher::canAdd() const { return tree_.activeCollectionId() && data_.canEditVariables(); }
bool EnvironmentSwitcher::canDelete() const { return data_.canEditVariables(); }

// anyActive is collected over all environments, including those the search filters out. So "No
// environment" is checked only when no environment is active at all, and not when the active one
// is just hidden.
void EnvironmentSwitcher::rebuild() {
  std::vector<Entry> entries;
  const QString needle = search_.trimmed();
  bool anyActive = false;
  for (const records::Environment& environment : data_.environments) {
    anyActive = anyActive || environment.isActive;
    if (!needle.isEmpty() && !qstr(environment.name).contains(needle, Qt::CaseInsensitive)) continue;
    entries.push_back({environment.id, environment.name, environment.isActive});
  }
  // Row 0 is always the "No environment" entry, whatever the search.
  entries.insert(entries.begin(), Entry{std::string(), std::string(), !anyActive});
  beginResetModel();
  entries_ = std::move(entries);
  // A highlight past the new end falls back to -1 inside the reset, so it never points beyond the
  // rows.
  if (highlight_ >= rowCount()) highlight_ = -1;
  endResetModel();
  Q_EMIT listChanged();
}

int EnvironmentSwitcher::restingHighlight() const {
  // With a search and at least one match, the highlight rests on row 1, the first match in
  // workspace order, and not on the "No environment" row.
  if (!search_.trimmed().isEmpty() && entries_.size() > 1) return 1;
  // Without a search, the checked row is the active environment, or row 0 when none is active.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].checked) return static_cast<int>(i);
  // The active environment is filtered out: nothing is highlighted.
  return -1;
}

// The search signal is emitted only when there was text to clear. rebuild runs either way, so
// restingHighlight reads unfiltered rows.
void EnvironmentSwitcher::opened() {
  if (!search_.isEmpty()) {
    search_.clear();
    Q_EMIT searchChanged();
  }
  rebuild();
  setHighlight(restingHighlight());
}

// search_ must be set before rebuild, which filters by it. The highlight is set after rebuild,
// because restingHighlight reads the new rows.
void EnvironmentSwitcher::setSearch(const QString& search) {
  if (search == search_) return;
  search_ = search;
  Q_EMIT searchChanged();
  rebuild();
  setHighlight(restingHighlight());
}

void EnvironmentSwitcher::setHighlight(int row) {
  // Any row outside the list, including values below -1, becomes -1.
  if (row < -1 || row >= rowCount()) row = -1;
  if (row == highlight_) return;
  const int before = highlight_;
  highlight_ = row;
  // Both the old and the new row are repainted. A -1 on either side is skipped.
  for (int changed : {before, row})
    if (changed >= 0) Q_EMIT dataChanged(index(changed), index(changed), {HighlightedRole});
  Q_EMIT highlightChanged();
}

void EnvironmentSwitcher::moveHighlight(int delta) {
  const int count = rowCount();
  if (count == 0) return;
  // From no highlight, Down goes to the first row and Up goes to the last.
  if (highlight_ < 0) {
    setHighlight(delta > 0 ? 0 : count - 1);
    return;
  }
  // C++ % can be negative, so count is added before taking % again. For example, highlight 0,
  // delta -1 and count 4 give -1 % 4 = -1, then (-1 + 4) % 4 = 3.
  setHighlight(((highlight_ + delta) % count + count) % count);
}

bool EnvironmentSwitcher::pick(int row) {
  if (row < 0 || row >= rowCount()) return false;
  // The entry is copied, so nothing here depends on entries_ staying the same while the store
  // acts.
  const Entry entry = entries_[static_cast<std::size_t>(row)];
  // With no active collection, the first environment's collection is used. An empty entry id asks
  // the store for no active environment.
  std::string collectionId = tree_.activeCollectionId().value_or(std::string());
  if (collectionId.empty() && !data_.environments.empty()) collectionId = data_.environments.front().collectionId;
  variables_.setActiveEnvironment(qstr(collectionId), qstr(entry.id));
  return true;
}

}  // namespace vexlo::core::environments
