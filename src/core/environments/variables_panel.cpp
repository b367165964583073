// VariablesPanel: editing, dirty rules, saving and following outside changes of the Variables tab.
#include "core/environments/variables_panel.h"

#include <QPointer>

#include <algorithm>

#include "core/app_state/frame_state.h"
#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/environments/environment_switcher.h"
#include "core/environments/internal/steady_clock.h"
#include "core/environments/paste_variables.h"
#include "core/environments/variables_store.h"
#include "core/records/ids.h"
#include "core/text/white_space.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::environments {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// Every name comparison and every stored name goes through this one trimming helper, so what
// counts as equal and what gets written always agree.
std::string trimmed(const std::string& text) { return text::trimmedJsWhiteSpace(text); }

// Compares through QString without case, so "Prod" and "prod" count as the same name both in
// nameError and in nameToStore.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return qstr(a).compare(qstr(b), Qt::CaseInsensitive) == 0;
}

// A copy with trimmed names and without blank rows, as it is stored.
PanelCopy cleaned(PanelCopy copy) {
  // Gives the baseline after a committed save. The copy is taken by value, so the caller's
  // snapshot is left unchanged.
  for (PanelEnvironment& environment : copy.environments) {
    environment.name = trimmed(environment.name);
    environment.variables = withoutBlankRows(environment.variables);
  }
  copy.collectionVariables = withoutBlankRows(copy.collectionVariables);
  copy.globals = withoutBlankRows(copy.globals);
  return copy;
}

}  // namespace

// Only key and value decide. A row with both empty counts as blank even if its enabled or secret
// flag was changed, so it is dropped before storing.
bool isBlankVariable(const records::Variable& variable) { return variable.key.empty() && variable.value.empty(); }

// Keeps the order of the remaining rows. The reserve is only an upper bound, since blank rows are
// skipped.
std::vector<records::Variable> withoutBlankRows(const std::vector<records::Variable>& rows) {
  std::vector<records::Variable> out;
  out.reserve(rows.size());
  for (const records::Variable& row : rows)
    if (!isBlankVariable(row)) out.push_back(row);
  return out;
}

// Vector equality is element by element, so order matters: [A, blank] equals [A], but [A, B]
// differs from [B, A].
bool sameRows(const std::vector<records::Variable>& a, const std::vector<records::Variable>& b) {
  return withoutBlankRows(a) == withoutBlankRows(b);
}

// "Dev " and "Dev" are the same environment here, so trailing spaces alone never make the panel
// dirty.
bool sameEnvironment(const PanelEnvironment& a, const PanelEnvironment& b) {
  return trimmed(a.name) == trimmed(b.name) && sameRows(a.variables, b.variables);
}

// Copies id, key, value and enabled as they are and turns the secret flag into the row type
// string.
editor::TableRows variableTableRows(const std::vector<records::Variable>& rows) {
  editor::TableRows out;
  out.reserve(rows.size() + 1);
  for (const records::Variable& row : rows) {
    records::FormDataRow shown;
    shown.id = row.id;
    shown.key = row.key;
    shown.value = row.value;
    shown.enabled = row.enabled;
    shown.type = row.secret ? "secret" : "text";
    out.push_back(std::move(shown));
  }
  return out;
}

VariablesPanel::VariablesPanel(app_state::WorkspaceData& data, VariablesStore& variables, tree::TreeStore& tree,
                               app_state::FrameState& frame, app_state::ToastList& toasts, QObject* parent)
    : QObject(parent),
      data_(data),
      variables_(variables),
      tree_(tree),
      frame_(frame),
      toasts_(toasts),
      clock_(steadyMs),
      paste_(new PasteVariables(data, variables, tree, toasts, *this, this)),
      switcher_(new EnvironmentSwitcher(data, variables, tree, this)) {
  // Every change restarts this single-shot timer, so edits made within 450 ms of each other lead
  // to one save. Its save uses commit, so the environment being created is included as well.
  saveTimer_.setSingleShot(true);
  saveTimer_.setInterval(kPanelSaveDelayMs);
  // QCoro::connect starts the task without awaiting it; the empty callback only ignores the end.
  connect(&saveTimer_, &QTimer::timeout, this, [this] { QCoro::connect(save(true), this, [] {}); });
  connect(&frame_, &app_state::FrameState::envEditorOpenChanged, this, &VariablesPanel::onPanelOpenChanged);
  // The copy is loaded from the application state, so a panel that is already open loads again
  // once that state has been filled in.
  connect(&frame_, &app_state::FrameState::hydratedChanged, this, [this] {
    if (open_) load();
  });
  connect(&data_, &app_state::WorkspaceData::environmentsChanged, this, &VariablesPanel::onEnvironmentsChanged);
  // viewOnly is read from the role and notified through shownChanged, so a role change must emit
  // that signal.
  connect(&data_, &app_state::WorkspaceData::roleChanged, this, &VariablesPanel::shownChanged);
  connect(&tree_, &tree::TreeStore::activeCollectionIdChanged, this, &VariablesPanel::onActiveCollectionChanged);
  // Changing the creating or active id changes which environment is shown, and whether the one
  // being created is left out of a save.
  connect(&variables_, &VariablesStore::creatingEnvironmentIdChanged, this, [this] {
    refreshModels();
    updateDirty();
  });
  connect(&variables_, &VariablesStore::activeEnvironmentChanged, this, [this] {
    refreshModels();
    updateDirty();
  });
  // open_ starts false, so a panel built while the editor is already open loads at once.
  onPanelOpenChanged();
}

VariablesPanel::~VariablesPanel() = default;

QVariantMap VariablesPanel::texts() const {
  return QVariantMap{
      {QStringLiteral("tabVariables"), QStringLiteral("Variables")},
      {QStringLiteral("tabCode"), QStringLiteral("Code snippet")},
      {QStringLiteral("closeSidebar"), QStringLiteral("Close sidebar")},
      {QStringLiteral("pasteAction"), QStringLiteral("Paste variables")},
      {QStringLiteral("pasteTip"), QStringLiteral("Paste KEY=value variables")},
      {QStringLiteral("viewOnlyNote"),
       QStringLiteral("View-only \u2014 environment names are fixed. You can edit variable values to try requests "
                      "here; they apply on this device only and are not saved for the team. Globals still sync to "
                      "your account.")},
      {QStringLiteral("environmentSection"), QStringLiteral("Environment")},
      {QStringLiteral("deleteLink"), QStringLiteral("Delete")},
      {QStringLiteral("deleteTitle"), QStringLiteral("Delete environment?")},
      {QStringLiteral("cancel"), QStringLiteral("Cancel")},
      {QStringLiteral("delete"), QStringLiteral("Delete")},
      {QStringLiteral("nameLabel"), QStringLiteral("Environment name")},
      // Styled: the placeholder in the monospace face.
      {QStringLiteral("noEnvironment"),
       QStringLiteral("No environment selected. Choose one in the header dropdown, or create one to store values "
                      "like <span style=\"font-family:'JetBrains Mono'\">{{host}}</span>.")},
      {QStringLiteral("createEnvironment"), QStringLiteral("Create environment")},
      {QStringLiteral("collectionSection"), QStringLiteral("Collection")},
      {QStringLiteral("collectionHint"), QStringLiteral("Shared across all environments in this collection.")},
      {QStringLiteral("globalsSection"), QStringLiteral("Globals")},
      {QStringLiteral("globalsHint"), QStringLiteral("Available everywhere, even with no environment selected.")},
      {QStringLiteral("enableVariable"), QStringLiteral("Enable variable")},
      {QStringLiteral("columnVariable"), QStringLiteral("Variable")},
      {QStringLiteral("columnValue"), QStringLiteral("Value")},
      {QStringLiteral("keyPlaceholder"), QStringLiteral("name")},
      {QStringLiteral("valuePlaceholder"), QStringLiteral("value")},
      {QStringLiteral("secretPlaceholder"), QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022")},
      {QStringLiteral("mask"), QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022")},
      {QStringLiteral("secretOn"), QStringLiteral("Secret")},
      {QStringLiteral("secretOff"), QStringLiteral("Mark secret")},
      {QStringLiteral("deleteVariable"), QStringLiteral("Delete variable")},
      {QStringLiteral("viewOnlyDelete"), QStringLiteral("View-only \u2014 can't delete variables")},
      {QStringLiteral("deleteGlyph"), QStringLiteral("\u00D7")},
  };
}

// ---- what is shown

std::optional<std::string> VariablesPanel::creatingId() const {
  // An empty id from the store means that nothing is being created.
  const QString id = variables_.creatingEnvironmentId();
  return id.isEmpty() ? std::nullopt : std::optional<std::string>(id.toStdString());
}

// The environment being created wins over the active one. Either is shown only while the working
// copy holds it: an active id the copy has not loaded yet shows no environment.
std::optional<std::string> VariablesPanel::shownId() const {
  std::optional<std::string> id = creatingId();
  if (!id) {
    const QString active = variables_.activeEnvironmentId();
    if (!active.isEmpty()) id = active.toStdString();
  }
  if (!id) return std::nullopt;
  const bool held = std::any_of(working_.environments.begin(), working_.environments.end(),
                                [&](const PanelEnvironment& e) { return e.id == *id; });
  return held ? id : std::nullopt;
}

bool VariablesPanel::viewOnly() const { return !data_.canEditVariables(); }
QString VariablesPanel::shownEnvironmentId() const { return qstr(shownId().value_or(std::string())); }
// True only while the environment being created is also the one shown, that is, once it is held in
// the working copy.
bool VariablesPanel::creating() const {
  const std::optional<std::string> id = creatingId();
  return id && shownId() == id;
}

QString VariablesPanel::environmentName() const {
  const std::optional<std::string> id = shownId();
  if (!id) return QString();
  for (const PanelEnvironment& environment : working_.environments)
    if (environment.id == *id) return qstr(environment.name);
  return QString();
}

// Checks the shown name against the working copy, unsaved names included. A blank name gives no
// error; nameToStore then keeps the stored name. Example: editing "prod" while "Prod " exists
// gives the error.
QString VariablesPanel::nameError() const {
  const std::optional<std::string> id = shownId();
  if (!id) return QString();
  const std::string name = trimmed(environmentName().toStdString());
  if (name.empty()) return QString();
  for (const PanelEnvironment& other : working_.environments) {
    if (other.id != *id && sameNameIgnoringCase(trimmed(other.name), name))
      return QStringLiteral("An environment named \u201C") + qstr(name) + QStringLiteral("\u201D already exists");
  }
  return QString();
}

QString VariablesPanel::footerText() const {
  return saving_ ? QStringLiteral("Saving\u2026") : QStringLiteral("New environment \u2014 saves when you click away");
}

// Reads the stored name from the application state, not the working copy. An unknown id gives an
// empty name. The name is HTML-escaped because the text is styled.
QString VariablesPanel::deleteEnvironmentText(const QString& environmentId) const {
  std::string name;
  for (const records::Environment& environment : data_.environments)
    if (environment.id == environmentId.toStdString()) name = environment.name;
  return QStringLiteral("Delete <b>") + qstr(name).toHtmlEscaped() +
         QStringLiteral(
             "</b>? Variables in this environment will be removed. Collections and requests are not "
             "affected.");
}

// ---- loading and following the application state

PanelEnvironment VariablesPanel::fromRecord(const records::Environment& environment) {
  return {environment.id, environment.name, environment.variables};
}

// Replaces the whole working copy, so any unsaved edits are dropped. The pending save is stopped
// first so it cannot save the copy being replaced. Working copy and baseline start equal, so the
// panel is clean.
void VariablesPanel::load() {
  saveTimer_.stop();
  collectionId_ = tree_.activeCollectionId();
  // A remembered collection id that no longer has a collection is treated as no collection, which
  // also keeps the lookup below from being null.
  if (collectionId_ && !data_.findCollection(*collectionId_)) collectionId_.reset();
  PanelCopy copy;
  for (const records::Environment& environment : data_.environments)
    copy.environments.push_back(fromRecord(environment));
  if (collectionId_) copy.collectionVariables = data_.findCollection(*collectionId_)->variables;
  copy.globals = data_.globals;
  working_ = copy;
  baseline_ = std::move(copy);
  refreshModels();
  updateDirty();
}

void VariablesPanel::onPanelOpenChanged() {
  const bool open = frame_.envEditorOpen();
  // The signal may repeat the same state; only a real open or close acts.
  if (open == open_) return;
  open_ = open;
  if (open) {
    load();
    return;
  }
  // Closing saves what is left; the copy is loaded again on the next opening.
  saveTimer_.stop();
  // Saving with commit also stores the environment being created and ends its creation.
  if (dirty_) QCoro::connect(save(true), this, [] {});
}

// Rebuilds both environment lists in the stored order. Environments that are no longer stored drop
// out of both, and new ones come in clean.
void VariablesPanel::onEnvironmentsChanged() {
  if (!open_) return;
  const std::optional<std::string> creating = creatingId();
  std::vector<PanelEnvironment> working;
  std::vector<PanelEnvironment> baseline;
  for (const records::Environment& stored : data_.environments) {
    const PanelEnvironment* held = workingEnvironment(stored.id);
    const PanelEnvironment* base = baselineEnvironment(stored.id);
    // Unsaved edits and the environment being created stay as the user left them.
    const bool keep = held && (stored.id == creating || !base || !sameEnvironment(*held, *base));
    if (keep) {
      working.push_back(*held);
      // A kept environment with no baseline is compared against its stored record from now on.
      baseline.push_back(base ? *base : fromRecord(stored));
    } else {
      working.push_back(fromRecord(stored));
      baseline.push_back(fromRecord(stored));
    }
  }
  working_.environments = std::move(working);
  baseline_.environments = std::move(baseline);
  refreshModels();
  updateDirty();
}

// Only a real change of the resolved collection acts. The rows of the previous collection, saved
// or not, are replaced by the new collection's stored variables in both copies.
void VariablesPanel::onActiveCollectionChanged() {
  if (!open_) return;
  std::optional<std::string> id = tree_.activeCollectionId();
  if (id && !data_.findCollection(*id)) id.reset();
  if (id == collectionId_) return;
  collectionId_ = id;
  working_.collectionVariables = baseline_.collectionVariables =
      id ? data_.findCollection(*id)->variables : std::vector<records::Variable>{};
  refreshModels();
  updateDirty();
}

// ---- editing

PanelEnvironment* VariablesPanel::workingEnvironment(const std::string& id) {
  // The pointer points into the vector, so it must not be kept past any change to
  // working_.environments.
  for (PanelEnvironment& environment : working_.environments)
    if (environment.id == id) return &environment;
  return nullptr;
}

const PanelEnvironment* VariablesPanel::baselineEnvironment(const std::string& id) const {
  for (const PanelEnvironment& environment : baseline_.environments)
    if (environment.id == id) return &environment;
  return nullptr;
}

// Null when the section has nothing to edit (no environment shown, no collection) or is unknown;
// callers then do nothing.
std::vector<records::Variable>* VariablesPanel::workingRows(int section) {
  switch (section) {
    case EnvironmentSection: {
      const std::optional<std::string> id = shownId();
      PanelEnvironment* environment = id ? workingEnvironment(*id) : nullptr;
      return environment ? &environment->variables : nullptr;
    }
    case CollectionSection: return collectionId_ ? &working_.collectionVariables : nullptr;
    case GlobalsSection: return &working_.globals;
    default: return nullptr;
  }
}

// Refusing still emits shownChanged so the name field falls back to the kept name. An unchanged
// name returns before changed, so it does not restart the save wait.
void VariablesPanel::setEnvironmentName(const QString& name) {
  const std::optional<std::string> id = shownId();
  PanelEnvironment* environment = id ? workingEnvironment(*id) : nullptr;
  if (!environment || viewOnly()) {
    // The field shows the kept name again.
    Q_EMIT shownChanged();
    return;
  }
  if (environment->name == name.toStdString()) return;
  environment->name = name.toStdString();
  changed();
}

QVariant VariablesPanel::setRowField(int section, int row, const QString& field, const QVariant& value) {
  std::vector<records::Variable>* rows = workingRows(section);
  // The row equal to the size is allowed: it is the trailing empty row.
  if (!rows || row < 0 || row > static_cast<int>(rows->size())) return {};
  if (row == static_cast<int>(rows->size())) {
    // The trailing empty row becomes a variable once something is typed into it.
    rows->push_back({records::newId(), std::string(), std::string(), false, true});
  }
  records::Variable& variable = (*rows)[static_cast<std::size_t>(row)];
  QVariant answer;
  if (field == QLatin1String("key")) {
    QString key = value.toString();
    // Braces are removed so that typing "{{host}}" stores the key "host". The cleaned key is
    // answered so the field can show it.
    key.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    variable.key = key.toStdString();
    answer = key;
  } else if (field == QLatin1String("value")) {
    variable.value = value.toString().toStdString();
  } else if (field == QLatin1String("enabled")) {
    variable.enabled = value.toBool();
  } else if (field == QLatin1String("secret")) {
    variable.secret = value.toBool();
  } else {
    return {};
  }
  // A viewer's environment and collection edits go into the application state at once, so they
  // apply to requests on this device.
  if (viewOnly()) writeThroughForViewer(section);
  changed();
  // For fields other than "key" the answer is an empty QVariant.
  return answer;
}

void VariablesPanel::deleteRow(int section, int row) {
  // A viewer may delete only globals; other attempts show a toast and change nothing.
  if (viewOnly() && section != GlobalsSection) {
    showViewOnlyDelete();
    return;
  }
  std::vector<records::Variable>* rows = workingRows(section);
  if (!rows || row < 0 || row >= static_cast<int>(rows->size())) return;
  rows->erase(rows->begin() + row);
  changed();
}

void VariablesPanel::showViewOnlyDelete() {
  const std::int64_t now = clock_();
  // Throttles the toast with the injectable clock. Example: shown at 0 ms, a press at 3000 ms is
  // ignored (3000 < 4000), a press at 4500 ms shows it again and restarts the interval.
  if (lastViewOnlyDeleteMs_ && now - *lastViewOnlyDeleteMs_ < kViewOnlyDeleteIntervalMs) return;
  lastViewOnlyDeleteMs_ = now;
  app_state::Toast toast;
  toast.kind = QStringLiteral("viewOnly");
  toast.title = QStringLiteral("Can't do that");
  toast.message =
      QStringLiteral("View-only in this workspace \u2014 you can't delete environment or collection variables.");
  toast.durationMs = kViewOnlyDeleteToastMs;
  toasts_.toast(std::move(toast));
}

// Globals are not written here; they go through the normal save.
void VariablesPanel::writeThroughForViewer(int section) {
  // Used for sending on this device only: the lists change, nothing is stored.
  if (section == EnvironmentSection) {
    const std::optional<std::string> id = shownId();
    records::Environment* stored = id ? data_.findEnvironment(*id) : nullptr;
    const PanelEnvironment* held = id ? workingEnvironment(*id) : nullptr;
    if (!stored || !held) return;
    // Blank rows are dropped, as they are when storing.
    stored->variables = withoutBlankRows(held->variables);
    // This signal runs onEnvironmentsChanged again. The edited environment still differs from its
    // baseline, so it is kept as typed.
    Q_EMIT data_.environmentsChanged();
  } else if (section == CollectionSection && collectionId_) {
    records::Collection* collection = data_.findCollection(*collectionId_);
    if (!collection) return;
    collection->variables = withoutBlankRows(working_.collectionVariables);
    Q_EMIT data_.treeChanged();
  }
}

void VariablesPanel::changed() {
  refreshModels();
  updateDirty();
  // A viewer's environment and collection edits are never saved: only globals start the wait.
  const bool saveable = viewOnly() ? !sameRows(working_.globals, baseline_.globals) : dirty_;
  if (saveable) saveTimer_.start();
}

void VariablesPanel::refreshModels() {
  const std::optional<std::string> id = shownId();
  const PanelEnvironment* environment = id ? workingEnvironment(*id) : nullptr;
  // With no environment shown, the environment table is emptied.
  environmentRows_.show(variableTableRows(environment ? environment->variables : std::vector<records::Variable>{}));
  collectionRows_.show(variableTableRows(working_.collectionVariables));
  globalRows_.show(variableTableRows(working_.globals));
  Q_EMIT shownChanged();
}

// ---- dirty rules and saving

bool VariablesPanel::environmentDiffers(const PanelEnvironment& environment) const {
  // An environment with no baseline, such as one just added, always differs.
  const PanelEnvironment* base = baselineEnvironment(environment.id);
  return !base || !sameEnvironment(environment, *base);
}

bool VariablesPanel::environmentsDiffer(const std::optional<std::string>& leftOut) const {
  // With leftOut empty, the id test passes for every environment, so all of them are checked.
  return std::any_of(working_.environments.begin(), working_.environments.end(),
                     [&](const PanelEnvironment& e) { return e.id != leftOut && environmentDiffers(e); });
}

// The environment being created is first left out and then checked on its own, so the result
// covers every environment. With no collection, both collection lists are empty and equal.
void VariablesPanel::updateDirty() {
  const std::optional<std::string> creating = creatingId();
  bool dirty = !sameRows(working_.collectionVariables, baseline_.collectionVariables) ||
               !sameRows(working_.globals, baseline_.globals) || environmentsDiffer(creating);
  if (!dirty && creating) {
    const PanelEnvironment* created = workingEnvironment(*creating);
    dirty = created && environmentDiffers(*created);
  }
  // Emits only on a real change, so a repeated update stays quiet.
  if (dirty == dirty_) return;
  dirty_ = dirty;
  Q_EMIT dirtyChanged();
}

void VariablesPanel::setSaving(bool saving) {
  if (saving_ == saving) return;
  saving_ = saving;
  Q_EMIT savingChanged();
}

// Checks the stored environments, not the working copy. Example: "  QA " is stored as "QA"; if
// another stored environment is named "qa", or the name is blank, the stored name is kept.
std::string VariablesPanel::nameToStore(const PanelEnvironment& environment, const std::string& storedName) const {
  const std::string name = trimmed(environment.name);
  if (name.empty()) return storedName;
  for (const records::Environment& other : data_.environments)
    if (other.id != environment.id && sameNameIgnoringCase(trimmed(other.name), name)) return storedName;
  return name;
}

QCoro::Task<void> VariablesPanel::flush() {
  // Stopping the timer first keeps a pending autosave from running after this save.
  saveTimer_.stop();
  co_await save(true);
}

void VariablesPanel::variablesPanelFlush() {
  QCoro::connect(flush(), this, [] {});
}

QCoro::Task<void> VariablesPanel::save(bool commit) {
  // Only one save runs at a time; a request made during it is noted and run afterwards.
  if (saving_) {
    saveAgain_ = true;
    co_return;
  }
  saveTimer_.stop();
  const std::optional<std::string> creating = creatingId();
  // Without commit the environment being created is left out of the comparison and the writes.
  const std::optional<std::string> leftOut = commit ? std::nullopt : creating;
  const bool environmentsDirty = environmentsDiffer(leftOut);
  const bool collectionDirty = collectionId_ && !sameRows(working_.collectionVariables, baseline_.collectionVariables);
  const bool globalsDirty = !sameRows(working_.globals, baseline_.globals);
  // With nothing to save, a commit still ends creation of an environment that matches its
  // baseline.
  if (!environmentsDirty && !collectionDirty && !globalsDirty) {
    if (commit) variables_.clearCreatingEnvironment();
    co_return;
  }
  const bool viewer = viewOnly();
  // A viewer's environment or collection edits are never stored; the view-only notice is shown.
  // When committing a creation, the creation is dropped and the environments go back to their
  // baseline.
  if (viewer && (environmentsDirty || collectionDirty)) {
    variables_.showViewOnly();
    if (commit && creating) {
      variables_.clearCreatingEnvironment();
      working_.environments = baseline_.environments;
      refreshModels();
      updateDirty();
    }
    // Globals are still saved for a viewer.
    if (!globalsDirty) co_return;
  }

  setSaving(true);
  // After every await the panel may have been destroyed; each check returns without touching any
  // member.
  QPointer<VariablesPanel> self(this);
  // The save works on this snapshot. Edits made during the awaits stay in working_, and the
  // baseline is set from the snapshot, so those edits still count as dirty afterwards.
  const PanelCopy snapshot = working_;
  const std::optional<std::string> collectionId = collectionId_;
  std::optional<std::string> failure;
  // Keeps the first error, with a general message when the error text is empty. It returns true so
  // loops can stop.
  auto failed = [&failure](const Result<bool>& result) {
    if (result) return false;
    failure = result.error().empty() ? std::string("Could not save variables") : result.error();
    return true;
  };

  if (!viewer) {
    for (const PanelEnvironment& environment : snapshot.environments) {
      if (environment.id == leftOut) continue;
      const records::Environment* stored = data_.findEnvironment(environment.id);
      // An environment that is no longer stored, for example one deleted meanwhile, is skipped.
      if (!stored) continue;
      const std::string name = nameToStore(environment, stored->name);
      const PanelEnvironment* base = baselineEnvironment(environment.id);
      // Unchanged environments are compared by the name that would be stored, so a rejected
      // duplicate name alone causes no write.
      if (base && trimmed(base->name) == name && sameRows(environment.variables, base->variables)) continue;
      records::Environment record = *stored;
      record.name = name;
      record.variables = withoutBlankRows(environment.variables);
      Result<bool> result = co_await variables_.saveEnvironment(std::move(record));
      if (!self) co_return;
      // The first failure stops all further writes: later environments, the collection and the
      // globals are all skipped.
      if (failed(result)) break;
    }
    if (!failure && collectionId && !sameRows(snapshot.collectionVariables, baseline_.collectionVariables)) {
      Result<bool> result =
          co_await variables_.saveCollectionVariables(*collectionId, withoutBlankRows(snapshot.collectionVariables));
      if (!self) co_return;
      failed(result);
    }
  }
  if (!failure && !sameRows(snapshot.globals, baseline_.globals)) {
    Result<bool> result = co_await variables_.saveGlobalVariables(withoutBlankRows(snapshot.globals));
    if (!self) co_return;
    failed(result);
  }

  // On failure the baseline stays as it was, so the panel stays dirty and creation stays open.
  if (failure) {
    toasts_.toast(QStringLiteral("danger"), qstr(*failure));
  } else {
    if (viewer) {
      working_.globals = baseline_.globals = withoutBlankRows(snapshot.globals);
    } else if (commit) {
      // After a commit the working copy drops its blank rows too. Its names stay as typed, which
      // works because names are compared trimmed.
      baseline_ = cleaned(snapshot);
      // Names are compared trimmed: the working copy keeps the name as typed.
      for (PanelEnvironment& environment : working_.environments)
        environment.variables = withoutBlankRows(environment.variables);
      working_.collectionVariables = withoutBlankRows(working_.collectionVariables);
      working_.globals = withoutBlankRows(working_.globals);
    } else {
      // Without commit the left-out environment keeps its old baseline, so it stays dirty until it
      // is committed.
      PanelCopy next = snapshot;
      for (PanelEnvironment& environment : next.environments) {
        const PanelEnvironment* base = baselineEnvironment(environment.id);
        if (environment.id == leftOut && base) environment = *base;
      }
      baseline_ = std::move(next);
    }
    if (commit) variables_.clearCreatingEnvironment();
  }
  setSaving(false);
  refreshModels();
  updateDirty();
  // A save asked for during this one runs once now, always with commit, and only if something is
  // still dirty.
  if (saveAgain_) {
    saveAgain_ = false;
    if (dirty_) co_await save(true);
  }
}

// ---- creating, Escape and pastes

void VariablesPanel::escapePressed() {
  // While an environment is being created, Escape cancels it and leaves the panel open.
  if (creatingId()) {
    cancelCreating();
    return;
  }
  frame_.setEnvEditorOpen(false);
}

void VariablesPanel::cancelCreating() {
  const std::optional<std::string> id = creatingId();
  if (!id) return;
  // The environment is deleted through the store; the panel's lists are not changed here.
  variables_.deleteEnvironment(qstr(*id));
}

void VariablesPanel::pressedOutside() {
  // Outside presses matter only during creation. Other edits are saved by the timer.
  if (!creatingId()) return;
  QCoro::connect(save(true), this, [] {});
}

void VariablesPanel::adoptSavedEnvironment(const records::Environment& stored, bool takeName) {
  // An environment the copy does not hold yet goes into both lists unchanged, so it comes in
  // clean.
  PanelEnvironment* held = workingEnvironment(stored.id);
  if (!held) {
    working_.environments.push_back(fromRecord(stored));
    baseline_.environments.push_back(fromRecord(stored));
  } else {
    held->variables = stored.variables;
    // Without takeName the name typed in the working copy stays as it is, and its difference from
    // the baseline keeps the panel dirty.
    if (takeName) held->name = stored.name;
    PanelEnvironment* base = nullptr;
    for (PanelEnvironment& environment : baseline_.environments)
      if (environment.id == stored.id) base = &environment;
    if (base) {
      // The baseline takes the stored variables too, so the pasted rows do not count as unsaved.
      base->variables = stored.variables;
      if (takeName) base->name = stored.name;
    } else {
      baseline_.environments.push_back(fromRecord(stored));
    }
  }
  refreshModels();
  updateDirty();
}

}  // namespace vexlo::core::environments
