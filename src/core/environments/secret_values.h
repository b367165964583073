// Secret variable values: kept in the secret store under scope:owner:id, blanked in what is written.
#pragma once

#include <QCoroTask>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/records.h"
#include "core/result.h"
#include "core/secrets/secret_store.h"

namespace vexlo::core::environments {

// The three owners of variable lists and their key prefixes.
inline constexpr std::string_view kEnvironmentScope = "env";  // owner: the environment id
inline constexpr std::string_view kCollectionScope = "col";   // owner: the collection id
inline constexpr std::string_view kGlobalScope = "global";    // owner: "default"
inline constexpr std::string_view kGlobalOwner = "default";

// The secret store key of one variable: scope + ":" + owner + ":" + variable id.
std::string secretKey(std::string_view scope, std::string_view owner, std::string_view variableId);

// Stores the values of the secret variables and answers the list as it may be written to the
// database: secret values blank. An empty secret value keeps what the store holds (an unfilled
// value must not wipe the real one); a variable that is no longer secret loses its entry. The
// first failure of the store stops and is answered, so nothing is written without its secret.
QCoro::Task<Result<std::vector<records::Variable>>> storeSecretValues(std::shared_ptr<secrets::SecretStore> store,
                                                                      std::string scope, std::string owner,
                                                                      std::vector<records::Variable> variables);

// The list with every secret variable's value read from the store (no entry: empty). A failing
// read also leaves the value empty, which a later save then keeps as it is in the store.
QCoro::Task<std::vector<records::Variable>> fillSecretValues(std::shared_ptr<secrets::SecretStore> store,
                                                             std::string scope, std::string owner,
                                                             std::vector<records::Variable> variables);

// Lists as they are loaded from the database, filled in together.
struct VariableLists {
  std::vector<records::Environment> environments;
  std::vector<records::Collection> collections;
  std::vector<records::Variable> globals;
};
QCoro::Task<VariableLists> fillSecretValues(std::shared_ptr<secrets::SecretStore> store, VariableLists lists);

// Removes the entries of the secret variables of a list (an environment that goes away).
QCoro::Task<Result<void>> deleteSecretValues(std::shared_ptr<secrets::SecretStore> store, std::string scope,
                                             std::string owner, std::vector<records::Variable> variables);

bool hasSecretVariable(const std::vector<records::Variable>& variables);

}  // namespace vexlo::core::environments
