// VariablesStore: environments, collection variables and globals of a window, with their secret values.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/environments/secret_values.h"
#include "core/records/records.h"
#include "core/result.h"
#include "core/secrets/secret_store.h"
#include "core/variables/resolve_scope.h"

namespace vexlo::core {
namespace app_state {
class FrameState;
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace db {
class Repository;
}
}  // namespace vexlo::core

namespace vexlo::core::environments {

inline constexpr int kViewOnlyToastMs = 9000;
inline constexpr std::int64_t kViewOnlyToastIntervalMs = 8000;

// The lists live in WorkspaceData; every change is written through the repository first and then
// applied there, followed by its signal. The values held in memory are the real ones: secret
// values are filled from the secret store when lists are loaded and written only to it.
//
// Operations that store secret values wait for the store and are coroutines answering true when
// stored, false when refused (the refusal has been shown), or the failure for the caller to show.
// The others finish at once and show their own failures.
class VariablesStore : public QObject {
  Q_OBJECT
  // The environment just created whose first save is pending (empty when none).
  Q_PROPERTY(QString creatingEnvironmentId READ creatingEnvironmentId NOTIFY creatingEnvironmentIdChanged)
  Q_PROPERTY(QString activeEnvironmentId READ activeEnvironmentId NOTIFY activeEnvironmentChanged)
  Q_PROPERTY(QString activeEnvironmentName READ activeEnvironmentName NOTIFY activeEnvironmentChanged)
  // Changes whenever something a resolution scope is built from changes, so bindings that show
  // hints and highlights re-evaluate.
  Q_PROPERTY(int scopeRevision READ scopeRevision NOTIFY scopeChanged)

 public:
  VariablesStore(app_state::WorkspaceData& data, app_state::ToastList& toasts, app_state::FrameState& frame,
                 QObject* parent = nullptr);
  ~VariablesStore() override;

  void setRepository(std::shared_ptr<db::Repository> repository);
  void setSecretStore(std::shared_ptr<secrets::SecretStore> store);
  const std::shared_ptr<secrets::SecretStore>& secretStore() const { return secretStore_; }
  // The collection selected in the sidebar (new environments belong to it).
  void setActiveCollectionProvider(std::function<std::optional<std::string>()> provider);
  // Milliseconds of a monotonic clock, for the view-only notice's interval.
  void setMonotonicClock(std::function<std::int64_t()> clock);

  QString creatingEnvironmentId() const;
  QString activeEnvironmentId() const;
  QString activeEnvironmentName() const;
  int scopeRevision() const { return scopeRevision_; }
  const records::Environment* activeEnvironment() const;

  // A new, active environment of the active collection, opened in the variables panel; answers
  // its id (empty when nothing was created: no active collection, one is already being created,
  // refused, or the database failed).
  Q_INVOKABLE QString createEnvironment();
  QCoro::Task<Result<bool>> saveEnvironment(records::Environment environment);
  // Sets `key` (trimmed) in the active environment, adding it when missing.
  QCoro::Task<Result<bool>> upsertEnvironmentVariable(std::string key, std::string value);
  Q_INVOKABLE bool deleteEnvironment(const QString& id);
  // Makes exactly this environment active in the whole application (an empty id: none).
  Q_INVOKABLE bool setActiveEnvironment(const QString& collectionId, const QString& environmentId);
  QCoro::Task<Result<bool>> saveGlobalVariables(std::vector<records::Variable> variables);
  QCoro::Task<Result<bool>> saveCollectionVariables(std::string collectionId, std::vector<records::Variable> variables);
  Q_INVOKABLE void clearCreatingEnvironment();
  // The "Can't save in this workspace" notice, at most once every 8 s (the panel shows it when a
  // viewer's edits would need saving).
  void showViewOnly();

  // Lists read from the database with their secret values filled in (start-up, reloads,
  // workspace switches).
  QCoro::Task<VariableLists> fillSecretValues(VariableLists lists);

  // The sources `{{name}}` resolves from for a request of this collection: the active environment
  // (whatever its collection), the collection's variables, the globals. Built from the current lists.
  variables::ResolveScope resolveScope(const std::string& collectionId) const;

 Q_SIGNALS:
  void creatingEnvironmentIdChanged();
  void activeEnvironmentChanged();
  void scopeChanged();

 private:
  bool mayEditVariables();
  void showFailure(const std::string& message);
  void setCreating(std::optional<std::string> id);
  // Applies the active flag to the in-memory list (none for nothing).
  void applyActive(const std::optional<std::string>& environmentId);
  void announceActive(const std::optional<std::string>& environmentId);
  void onActiveElsewhere(const QObject* origin, const QString& databasePath, const QString& environmentId);
  void onListsChanged();

  app_state::WorkspaceData& data_;
  app_state::ToastList& toasts_;
  app_state::FrameState& frame_;
  std::shared_ptr<db::Repository> repository_;
  std::shared_ptr<secrets::SecretStore> secretStore_;
  std::function<std::optional<std::string>()> activeCollection_;
  std::function<std::int64_t()> clock_;
  std::optional<std::int64_t> lastViewOnlyMs_;
  std::optional<std::string> creatingEnvironmentId_;
  // What the active-environment properties last answered, to signal only real changes.
  QString lastActiveId_;
  QString lastActiveName_;
  int scopeRevision_ = 0;
};

}  // namespace vexlo::core::environments
