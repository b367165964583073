// The sources a placeholder is resolved from, and the description of one resolved name.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::variables {

struct ResolveScope {
  std::vector<records::Variable> environment;     // the active environment's variables
  std::vector<records::Variable> collection;      // the request's collection's variables
  std::vector<records::Variable> global;          // the globals
  std::vector<records::Variable> workspaceVault;  // shared workspace secrets the user may read
  std::vector<std::string> deniedVaultNames;
  std::optional<std::string> environmentName;
  std::optional<std::string> collectionName;
};

enum class VariableOrigin { Environment, Collection, Global, WorkspaceVault };

// "environment", "collection", "global" or "workspaceVault".
const char* originName(VariableOrigin origin);
// The label shown for an origin: the environment's trimmed name (else "Environment"),
// "Collection · <name>" (else "Collection"), "Globals", "Workspace secret".
std::string originLabel(VariableOrigin origin, const ResolveScope& scope);

// The variable a shared workspace secret becomes in the scope.
records::Variable vaultVariable(const std::string& name, const std::string& value);

// A scope from the application's lists: the active environment (or none), the request's collection
// (or none), the globals, the readable shared secrets (name and value) and the denied names.
ResolveScope buildResolveScope(const records::Environment* activeEnvironment, const records::Collection* collection,
                               const std::vector<records::Variable>& globals,
                               const std::vector<std::pair<std::string, std::string>>& readableSecrets = {},
                               const std::vector<std::string>& deniedSecretNames = {});

inline constexpr const char* kMaskedValue = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

struct VariableHint {
  std::string name;
  bool found = false;
  std::optional<std::string> value;
  bool secret = false;
  std::string displayValue;  // "(empty)", "••••••••" for secrets, else the value; empty when not found
  std::optional<std::string> origin;
  std::string originLabel;  // "Unresolved / not found" when not found
  bool operator==(const VariableHint&) const = default;
};

}  // namespace vexlo::core::variables
