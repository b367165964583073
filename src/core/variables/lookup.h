// Looking a name up in a scope with the fixed precedence environment, collection, global, workspace secret.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/variables/resolve_scope.h"

namespace vexlo::core::variables {

struct LookupHit {
  const records::Variable* variable = nullptr;
  VariableOrigin origin = VariableOrigin::Environment;
};

// One source reduced to its enabled variables by trimmed, non-empty key; a later duplicate wins.
using VariableMap = std::unordered_map<std::string, const records::Variable*>;
VariableMap variableMap(const std::vector<records::Variable>& source);

// The maps of a scope, built once and reused for many lookups (the scope must outlive it).
class ScopeIndex {
 public:
  explicit ScopeIndex(const ResolveScope& scope);
  std::optional<LookupHit> find(std::string_view name) const;
  const ResolveScope& scope() const { return scope_; }

 private:
  const ResolveScope& scope_;
  VariableMap environment_, collection_, global_, vault_;
};

std::optional<LookupHit> lookup(std::string_view name, const ResolveScope& scope);
VariableHint describe(std::string_view name, const ResolveScope& scope);
VariableHint describe(std::string_view name, const ScopeIndex& index);

}  // namespace vexlo::core::variables
