// VariablesStore: the operations on environments, collection variables and globals.
#include "core/environments/variables_store.h"

#include <QPointer>
#include <QtDebug>

#include <algorithm>

#include "core/app_state/frame_state.h"
#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/db/repository.h"
#include "core/environments/active_environment_channel.h"
#include "core/environments/internal/steady_clock.h"
#include "core/records/ids.h"
#include "core/text/white_space.h"
#include "core/variables/lookup.h"

namespace vexlo::core::environments {

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString qstr(const std::string& text) { return QString::fromStdString(text); }

// “ and ” around names in notifications.
QString quoted(const std::string& name) { return QStringLiteral("\u201C") + qstr(name) + QStringLiteral("\u201D"); }

}  // namespace

// Starts with an in-memory secret store and steadyMs as the clock, so the store works before
// setSecretStore or setMonotonicClock is called. The repository and the active-collection provider
// stay empty until they are set, and the operations that need them answer empty or false until
// then.
VariablesStore::VariablesStore(app_state::WorkspaceData& data, app_state::ToastList& toasts,
                               app_state::FrameState& frame, QObject* parent)
    : QObject(parent),
      data_(data),
      toasts_(toasts),
      frame_(frame),
      secretStore_(std::make_shared<secrets::MemorySecretStore>()),
      clock_(steadyMs) {
  // Environments, globals and the tree (saveCollectionVariables signals treeChanged) all feed
  // resolveScope and the active-environment properties, so each of the three signals runs
  // onListsChanged.
  connect(&data_, &app_state::WorkspaceData::environmentsChanged, this, &VariablesStore::onListsChanged);
  connect(&data_, &app_state::WorkspaceData::globalsChanged, this, &VariablesStore::onListsChanged);
  connect(&data_, &app_state::WorkspaceData::treeChanged, this, &VariablesStore::onListsChanged);
  // Every store's announcements arrive here, including this one's own; onActiveElsewhere drops its
  // own and those for another database.
  connect(&ActiveEnvironmentChannel::instance(), &ActiveEnvironmentChannel::activeEnvironmentChanged, this,
          &VariablesStore::onActiveElsewhere);
}

VariablesStore::~VariablesStore() = default;

// Without a repository, createEnvironment, deleteEnvironment and setActiveEnvironment give up, the
// coroutine saves answer false, and announceActive stays silent.
void VariablesStore::setRepository(std::shared_ptr<db::Repository> repository) { repository_ = std::move(repository); }
// Replaces the in-memory default; each save and fill passes the store that is set at the moment it
// calls into secret_values.
void VariablesStore::setSecretStore(std::shared_ptr<secrets::SecretStore> store) { secretStore_ = std::move(store); }
void VariablesStore::setActiveCollectionProvider(std::function<std::optional<std::string>()> provider) {
  activeCollection_ = std::move(provider);
}
// Only showViewOnly reads the clock, and only the difference between two readings matters.
void VariablesStore::setMonotonicClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

QString VariablesStore::creatingEnvironmentId() const {
  return creatingEnvironmentId_ ? qstr(*creatingEnvironmentId_) : QString();
}

// The first environment flagged active, from any collection. The pointer points into
// data_.environments, so a push_back or erase on that vector (createEnvironment,
// deleteEnvironment) can leave it dangling; take it again after such a change.
const records::Environment* VariablesStore::activeEnvironment() const {
  auto it = std::find_if(data_.environments.begin(), data_.environments.end(),
                         [](const records::Environment& e) { return e.isActive; });
  return it == data_.environments.end() ? nullptr : &*it;
}

QString VariablesStore::activeEnvironmentId() const {
  const records::Environment* active = activeEnvironment();
  return active ? qstr(active->id) : QString();
}

QString VariablesStore::activeEnvironmentName() const {
  const records::Environment* active = activeEnvironment();
  return active ? qstr(active->name) : QString();
}

// scopeRevision_ and scopeChanged follow every list change, while activeEnvironmentChanged follows
// only a change of the active id or name. Renaming the active environment fires both, switching to
// another one fires both, and editing one of its values fires only scopeChanged.
void VariablesStore::onListsChanged() {
  ++scopeRevision_;
  Q_EMIT scopeChanged();
  const QString id = activeEnvironmentId();
  const QString name = activeEnvironmentName();
  if (id != lastActiveId_ || name != lastActiveName_) {
    lastActiveId_ = id;
    lastActiveName_ = name;
    Q_EMIT activeEnvironmentChanged();
  }
}

// The collection is looked up by id; with no match it stays null, and buildResolveScope gets only
// the active environment and the globals.
variables::ResolveScope VariablesStore::resolveScope(const std::string& collectionId) const {
  const records::Collection* collection = nullptr;
  for (const records::Collection& c : data_.collections)
    if (c.id == collectionId) collection = &c;
  // Shared workspace secrets join here once the workspace's secrets are loaded.
  return variables::buildResolveScope(activeEnvironment(), collection, data_.globals);
}

// A refusal has already shown the view-only notice, so callers just return false or empty.
bool VariablesStore::mayEditVariables() {
  if (data_.canEditVariables()) return true;
  showViewOnly();
  return false;
}

void VariablesStore::showViewOnly() {
  // Autosave may try many times a second: one notice per interval is enough.
  const std::int64_t now = clock_();
  // lastViewOnlyMs_ is empty until the first notice, so that one always shows. With the 8000 ms
  // interval: after a notice at 1000 ms, a call at 5000 ms (4000 apart) is dropped, and a call at
  // 9000 ms (8000 apart, not less) shows again and moves the mark to 9000.
  if (lastViewOnlyMs_ && now - *lastViewOnlyMs_ < kViewOnlyToastIntervalMs) return;
  lastViewOnlyMs_ = now;
  app_state::Toast toast;
  toast.kind = QStringLiteral("viewOnly");
  toast.title = QStringLiteral("Can't save in this workspace");
  toast.message = QStringLiteral(
      "View-only: you can change variable values to try requests on this device, but environment and "
      "collection changes won't be saved for the team.");
  toast.durationMs = kViewOnlyToastMs;
  toasts_.toast(std::move(toast));
}

// A danger toast carrying the error text as it was given.
void VariablesStore::showFailure(const std::string& message) { toasts_.toast(QStringLiteral("danger"), qstr(message)); }

// Signals only on a real change; two empty optionals compare equal, so clearing twice emits once.
void VariablesStore::setCreating(std::optional<std::string> id) {
  if (creatingEnvironmentId_ == id) return;
  creatingEnvironmentId_ = std::move(id);
  Q_EMIT creatingEnvironmentIdChanged();
}

void VariablesStore::clearCreatingEnvironment() { setCreating(std::nullopt); }

void VariablesStore::applyActive(const std::optional<std::string>& environmentId) {
  // Compares the optional with each id. nullopt equals no id, so every environment goes inactive.
  // A given id activates the environment with that id, whatever its collection, and deactivates
  // all others in every collection.
  for (records::Environment& environment : data_.environments) environment.isActive = environmentId == environment.id;
}

void VariablesStore::announceActive(const std::optional<std::string>& environmentId) {
  // Windows in the keeps-nothing mode each have a database of their own.
  if (!repository_ || repository_->isMemoryDb()) return;
  ActiveEnvironmentChannel::instance().announce(this, qstr(repository_->path()),
                                                environmentId ? qstr(*environmentId) : QString());
}

void VariablesStore::onActiveElsewhere(const QObject* origin, const QString& databasePath,
                                       const QString& environmentId) {
  // Skips its own announcements, which the announcing call has already applied. Also skips any
  // announcement when there is no repository to compare with, and those for another database path.
  if (origin == this || !repository_ || repository_->isMemoryDb() || qstr(repository_->path()) != databasePath) return;
  // The database holds the flag already; only this window's copy follows.
  applyActive(environmentId.isEmpty() ? std::nullopt : std::optional<std::string>(environmentId.toStdString()));
  // Emitting the data's signal runs onListsChanged, which refreshes the active-environment
  // properties.
  Q_EMIT data_.environmentsChanged();
}

// The order matters. Edit rights come first, and a refusal shows the notice; then the collection,
// a pending creation and the repository, which return empty without a notice. The row is saved and
// then made active in the database, and only then added to memory, so a database failure leaves
// the in-memory list untouched.
QString VariablesStore::createEnvironment() {
  if (!mayEditVariables()) return QString();
  const std::optional<std::string> collectionId = activeCollection_ ? activeCollection_() : std::nullopt;
  if (!collectionId || creatingEnvironmentId_ || !repository_) return QString();

  records::Environment environment;
  environment.id = records::newId();
  environment.collectionId = *collectionId;
  environment.name = "New environment";
  environment.isActive = true;
  environment.createdAt = environment.updatedAt = records::nowIso();
  if (Result<void> saved = repository_->environments().save(environment); !saved) {
    showFailure(saved.error());
    return QString();
  }
  if (Result<void> activated = repository_->environments().setActive(*collectionId, environment.id); !activated) {
    showFailure(activated.error());
    return QString();
  }
  // Clears every flag before the new, already active environment joins, so exactly one is active
  // afterwards.
  applyActive(std::nullopt);
  data_.environments.push_back(environment);
  announceActive(environment.id);
  frame_.setRightSidebarTab(QStringLiteral("variables"));
  frame_.setEnvEditorOpen(true);
  // While this id is set, createEnvironment refuses a second creation; clearCreatingEnvironment,
  // or deleting this environment, clears it.
  setCreating(environment.id);
  Q_EMIT data_.environmentsChanged();
  return qstr(environment.id);
}

// Answers false when refused, when the environment is no longer in the list, or when the store was
// destroyed while waiting. A secret-store or database error comes back as a failure without a
// toast. The secret values reach the secret store before the row is written.
QCoro::Task<Result<bool>> VariablesStore::saveEnvironment(records::Environment environment) {
  if (!mayEditVariables()) co_return false;
  // Only environments this window holds are saved: one deleted meanwhile must not come back.
  if (!data_.findEnvironment(environment.id)) co_return false;
  // The QPointer tells whether this store survived the await. The shared_ptr copy keeps the
  // repository from the start alive and in use even if setRepository runs meanwhile.
  QPointer<VariablesStore> self(this);
  std::shared_ptr<db::Repository> repository = repository_;
  Result<std::vector<records::Variable>> toWrite =
      co_await storeSecretValues(secretStore_, std::string(kEnvironmentScope), environment.id, environment.variables);
  if (!self) co_return false;
  if (!toWrite) co_return toWrite.failure();
  // Looked up again: the environment may have been deleted during the await, and the vector may
  // have moved, so no pointer is carried across it.
  records::Environment* current = data_.findEnvironment(environment.id);
  if (!current || !repository) co_return false;

  // The active flag is the application's, not the caller's copy's: an editor holding an older copy
  // must not make a second environment active.
  environment.isActive = current->isActive;
  environment.updatedAt = records::nowIso();
  // The row gets the list that storeSecretValues answered, while memory keeps the caller's list
  // with its real values.
  records::Environment record = environment;
  record.variables = std::move(*toWrite);
  if (Result<void> saved = repository->environments().save(record); !saved) co_return saved.failure();
  *current = std::move(environment);
  Q_EMIT data_.environmentsChanged();
  co_return true;
}

QCoro::Task<Result<bool>> VariablesStore::upsertEnvironmentVariable(std::string key, std::string value) {
  if (!mayEditVariables()) co_return false;
  // The key is trimmed by the JavaScript white-space rules before matching, so " token " and
  // "token" name the same variable. Every variable whose trimmed key matches gets the value and is
  // enabled.
  key = text::trimmedJsWhiteSpace(key);
  if (key.empty()) co_return false;
  const records::Environment* active = activeEnvironment();
  // With no active environment there is nothing to write to, so the variables panel opens with its
  // editor for the user to pick or create one.
  if (!active) {
    toasts_.toast(QStringLiteral("info"), QStringLiteral("Select or create an environment first"));
    frame_.setRightSidebarTab(QStringLiteral("variables"));
    frame_.setEnvEditorOpen(true);
    co_return false;
  }
  records::Environment changed = *active;
  bool existed = false;
  for (records::Variable& variable : changed.variables) {
    if (text::trimJsWhiteSpace(variable.key) != key) continue;
    variable.value = value;
    variable.enabled = true;
    existed = true;
  }
  // A missing key is appended with a fresh id and the trimmed key.
  if (!existed) changed.variables.push_back({records::newId(), key, value, false, true});

  QPointer<VariablesStore> self(this);
  // The name is copied first because changed is moved into the call; saveEnvironment repeats the
  // rights check and stops if the environment was deleted meanwhile.
  const std::string name = changed.name;
  Result<bool> saved = co_await saveEnvironment(std::move(changed));
  // A refusal, a false or a failure is passed on unchanged, and no success toast shows.
  if (!self || !saved || !*saved) co_return saved;
  const QString placeholder = QStringLiteral("{{") + qstr(key) + QStringLiteral("}}");
  toasts_.toast(QStringLiteral("success"),
                existed ? QStringLiteral("Updated ") + placeholder + QStringLiteral(" in ") + quoted(name)
                        : QStringLiteral("Added ") + placeholder + QStringLiteral(" to ") + quoted(name));
  co_return true;
}

// The database row goes first; memory, the pending-creation mark and other windows are updated
// only once it is gone.
bool VariablesStore::deleteEnvironment(const QString& id) {
  if (!mayEditVariables()) return false;
  const std::string environmentId = id.toStdString();
  records::Environment* found = data_.findEnvironment(environmentId);
  if (!found || !repository_) return false;
  // A copy, since found points into the vector that erase_if shrinks below.
  const records::Environment removed = *found;
  if (Result<void> gone = repository_->environments().remove(environmentId); !gone) {
    showFailure(gone.error());
    return false;
  }
  std::erase_if(data_.environments, [&](const records::Environment& e) { return e.id == environmentId; });
  if (creatingEnvironmentId_ == environmentId) setCreating(std::nullopt);
  // No other environment takes over: with the active one gone, none is active.
  if (removed.isActive) announceActive(std::nullopt);
  Q_EMIT data_.environmentsChanged();
  toasts_.toast(QStringLiteral("success"), QStringLiteral("Deleted environment ") + quoted(removed.name));

  // The secret entries go after the row: the environment is gone for the user either way, and an
  // entry that could not be removed is only reported (it is found by nobody any more).
  if (hasSecretVariable(removed.variables)) {
    // Not awaited: the lambda only logs a failure, and nothing else depends on the result.
    QCoro::connect(deleteSecretValues(secretStore_, std::string(kEnvironmentScope), removed.id, removed.variables),
                   this, [](const Result<void>& result) {
                     if (!result)
                       qWarning().noquote() << "[secrets] could not remove the secrets of a deleted environment:"
                                            << qstr(result.error());
                   });
  }
  return true;
}

// Has no edit-rights check, unlike the other changes. An empty environment id becomes nullopt,
// which clears the collection's active flag in the database and turns off every in-memory flag.
bool VariablesStore::setActiveEnvironment(const QString& collectionId, const QString& environmentId) {
  if (!repository_) return false;
  const std::optional<std::string> id =
      environmentId.isEmpty() ? std::nullopt : std::optional<std::string>(environmentId.toStdString());
  if (Result<void> stored = repository_->environments().setActive(collectionId.toStdString(), id); !stored) {
    showFailure(stored.error());
    return false;
  }
  applyActive(id);
  announceActive(id);
  Q_EMIT data_.environmentsChanged();
  return true;
}

// Has no rights or existence check, unlike the environment and collection saves. Secrets go to the
// store first; the globals row gets the list that storeSecretValues answered, and memory gets the
// caller's list.
QCoro::Task<Result<bool>> VariablesStore::saveGlobalVariables(std::vector<records::Variable> variables) {
  QPointer<VariablesStore> self(this);
  std::shared_ptr<db::Repository> repository = repository_;
  Result<std::vector<records::Variable>> toWrite =
      co_await storeSecretValues(secretStore_, std::string(kGlobalScope), std::string(kGlobalOwner), variables);
  if (!self) co_return false;
  if (!toWrite) co_return toWrite.failure();
  if (!repository) co_return false;
  if (Result<void> saved = repository->saveGlobals(*toWrite); !saved) co_return saved.failure();
  data_.globals = std::move(variables);
  Q_EMIT data_.globalsChanged();
  co_return true;
}

// Checks that the collection exists both before and after waiting for the secret store. It then
// writes the collection as it is now, with only its variables and updatedAt replaced.
QCoro::Task<Result<bool>> VariablesStore::saveCollectionVariables(std::string collectionId,
                                                                  std::vector<records::Variable> variables) {
  if (!mayEditVariables()) co_return false;
  if (!data_.findCollection(collectionId)) co_return false;
  QPointer<VariablesStore> self(this);
  std::shared_ptr<db::Repository> repository = repository_;
  Result<std::vector<records::Variable>> toWrite =
      co_await storeSecretValues(secretStore_, std::string(kCollectionScope), collectionId, variables);
  if (!self) co_return false;
  if (!toWrite) co_return toWrite.failure();
  // The collection as it is now: other fields may have changed while the secrets were stored.
  records::Collection* current = data_.findCollection(collectionId);
  if (!current || !repository) co_return false;
  records::Collection record = *current;
  record.variables = std::move(*toWrite);
  record.updatedAt = records::nowIso();
  if (Result<void> saved = repository->upsertCollection(record); !saved) co_return saved.failure();
  // Memory gets the real values and the same timestamp that was written to the row.
  current->variables = std::move(variables);
  current->updatedAt = record.updatedAt;
  Q_EMIT data_.treeChanged();
  co_return true;
}

// Fills with whichever secret store is set at the moment of the call.
QCoro::Task<VariableLists> VariablesStore::fillSecretValues(VariableLists lists) {
  return environments::fillSecretValues(secretStore_, std::move(lists));
}

}  // namespace vexlo::core::environments
