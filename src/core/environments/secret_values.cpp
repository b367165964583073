// Secret variable values between the variable lists and the secret store.
#include "core/environments/secret_values.h"

#include <QtDebug>

#include <algorithm>

namespace vexlo::core::environments {

// The key is joined as scope, owner and variable id with ":" between them. For example, "env",
// "e1" and "v7" give "env:e1:v7". reserve counts the two separators.
std::string secretKey(std::string_view scope, std::string_view owner, std::string_view variableId) {
  std::string key;
  key.reserve(scope.size() + owner.size() + variableId.size() + 2);
  key.append(scope).append(":").append(owner).append(":").append(variableId);
  return key;
}

bool hasSecretVariable(const std::vector<records::Variable>& variables) {
  return std::any_of(variables.begin(), variables.end(), [](const records::Variable& v) { return v.secret; });
}

// A secret variable's non-empty value is written to the store. Its value is then cleared in the
// returned list whether or not it was written. A non-secret variable has its key removed, so a
// variable no longer marked secret drops any stored value. The first failing store call ends the
// loop and returns that failure; earlier writes stay in the store.
QCoro::Task<Result<std::vector<records::Variable>>> storeSecretValues(std::shared_ptr<secrets::SecretStore> store,
                                                                      std::string scope, std::string owner,
                                                                      std::vector<records::Variable> variables) {
  for (records::Variable& variable : variables) {
    const std::string key = secretKey(scope, owner, variable.id);
    if (variable.secret) {
      if (!variable.value.empty()) {
        Result<void> stored = co_await store->set(key, variable.value);
        if (!stored) co_return stored.failure();
      }
      variable.value.clear();
    } else {
      Result<void> removed = co_await store->remove(key);
      if (!removed) co_return removed.failure();
    }
  }
  co_return variables;
}

// The value is filled only for secret variables.
QCoro::Task<std::vector<records::Variable>> fillSecretValues(std::shared_ptr<secrets::SecretStore> store,
                                                             std::string scope, std::string owner,
                                                             std::vector<records::Variable> variables) {
  for (records::Variable& variable : variables) {
    if (!variable.secret) continue;
    // A missing entry (nullopt) leaves an empty value.
    Result<std::optional<std::string>> stored = co_await store->get(secretKey(scope, owner, variable.id));
    // A failed read is logged and leaves the value empty, and the loop goes on, so one unreadable
    // secret does not fail the whole list.
    if (!stored) {
      // The store's text names the failure, never a value.
      qWarning().noquote() << "[secrets] could not read a secret variable:" << QString::fromStdString(stored.error());
      variable.value.clear();
      continue;
    }
    variable.value = stored->value_or(std::string());
  }
  co_return variables;
}

// Lists without secret variables are skipped and cause no store calls. Environments and
// collections use their own id as owner, and globals use kGlobalOwner.
QCoro::Task<VariableLists> fillSecretValues(std::shared_ptr<secrets::SecretStore> store, VariableLists lists) {
  for (records::Environment& environment : lists.environments) {
    if (!hasSecretVariable(environment.variables)) continue;
    environment.variables = co_await fillSecretValues(store, std::string(kEnvironmentScope), environment.id,
                                                      std::move(environment.variables));
  }
  for (records::Collection& collection : lists.collections) {
    if (!hasSecretVariable(collection.variables)) continue;
    collection.variables =
        co_await fillSecretValues(store, std::string(kCollectionScope), collection.id, std::move(collection.variables));
  }
  if (hasSecretVariable(lists.globals)) {
    lists.globals = co_await fillSecretValues(store, std::string(kGlobalScope), std::string(kGlobalOwner),
                                              std::move(lists.globals));
  }
  co_return lists;
}

// Only secret variables have keys removed. The first failure is returned and the rest are left in
// the store.
QCoro::Task<Result<void>> deleteSecretValues(std::shared_ptr<secrets::SecretStore> store, std::string scope,
                                             std::string owner, std::vector<records::Variable> variables) {
  for (const records::Variable& variable : variables) {
    if (!variable.secret) continue;
    Result<void> removed = co_await store->remove(secretKey(scope, owner, variable.id));
    if (!removed) co_return removed;
  }
  co_return Result<void>();
}

}  // namespace vexlo::core::environments
