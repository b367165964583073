// Looking a name up in a scope with the fixed precedence environment, collection, global, workspace secret.
#include "core/variables/lookup.h"

#include "core/text/white_space.h"

namespace vexlo::core::variables {

const char* originName(VariableOrigin origin) {
  switch (origin) {
    case VariableOrigin::Environment: return "environment";
    case VariableOrigin::Collection: return "collection";
    case VariableOrigin::Global: return "global";
    case VariableOrigin::WorkspaceVault: return "workspaceVault";
  }
  return "environment";
}

// Builds the label shown next to a value. Environment uses the trimmed environment name alone, so
// " Staging " becomes "Staging", and an unset or whitespace-only name falls back to "Environment".
// Collection names get a prefix, as in "Collection · Payments". Globals and workspace secrets have
// fixed labels.
std::string originLabel(VariableOrigin origin, const ResolveScope& scope) {
  switch (origin) {
    case VariableOrigin::Environment: {
      const std::string name = text::trimmedJsWhiteSpace(scope.environmentName.value_or(""));
      return name.empty() ? "Environment" : name;
    }
    case VariableOrigin::Collection: {
      const std::string name = text::trimmedJsWhiteSpace(scope.collectionName.value_or(""));
      return name.empty() ? "Collection" : "Collection \u00b7 " + name;
    }
    case VariableOrigin::Global: return "Globals";
    case VariableOrigin::WorkspaceVault: return "Workspace secret";
  }
  return {};
}

// Turns a readable shared secret into an ordinary variable, so variableMap can index the vault
// source the same way as the other three.
records::Variable vaultVariable(const std::string& name, const std::string& value) {
  return records::Variable{"vault:" + name, name, value, true, true};
}

// Copies every list into the scope, so the scope stays valid after the passed records change. A
// null environment or collection leaves that list empty and its name unset, and originLabel then
// shows the generic label.
ResolveScope buildResolveScope(const records::Environment* activeEnvironment, const records::Collection* collection,
                               const std::vector<records::Variable>& globals,
                               const std::vector<std::pair<std::string, std::string>>& readableSecrets,
                               const std::vector<std::string>& deniedSecretNames) {
  ResolveScope scope;
  if (activeEnvironment) {
    scope.environment = activeEnvironment->variables;
    scope.environmentName = activeEnvironment->name;
  }
  if (collection) {
    scope.collection = collection->variables;
    scope.collectionName = collection->name;
  }
  scope.global = globals;
  // Readable secrets are added without checking them against the denied names, which are only kept
  // for reporting in substitute.
  for (const auto& [name, value] : readableSecrets) scope.workspaceVault.push_back(vaultVariable(name, value));
  scope.deniedVaultNames = deniedSecretNames;
  return scope;
}

// The map holds pointers into source, so it is valid only while that vector lives and is not
// resized. Disabled entries are skipped before insertion, so a disabled later duplicate never
// overrides an enabled one. Among enabled ones insert_or_assign lets the last win: "token"=a
// followed by " token "=b maps "token" to b.
VariableMap variableMap(const std::vector<records::Variable>& source) {
  VariableMap map;
  map.reserve(source.size());
  for (const records::Variable& v : source) {
    if (!v.enabled) continue;
    std::string key = text::trimmedJsWhiteSpace(v.key);
    if (key.empty()) continue;
    map.insert_or_assign(std::move(key), &v);
  }
  return map;
}

// Each map points into the vectors of the referenced scope, which is why the scope must outlive
// the index.
ScopeIndex::ScopeIndex(const ResolveScope& scope)
    : scope_(scope),
      environment_(variableMap(scope.environment)),
      collection_(variableMap(scope.collection)),
      global_(variableMap(scope.global)),
      vault_(variableMap(scope.workspaceVault)) {}

std::optional<LookupHit> ScopeIndex::find(std::string_view name) const {
  const std::string key(name);
  // The array order is the precedence. If "host" is in both the collection and the globals, the
  // collection's value is returned.
  const std::pair<const VariableMap*, VariableOrigin> sources[] = {{&environment_, VariableOrigin::Environment},
                                                                   {&collection_, VariableOrigin::Collection},
                                                                   {&global_, VariableOrigin::Global},
                                                                   {&vault_, VariableOrigin::WorkspaceVault}};
  // The name is looked up as given, while keys were trimmed. A caller passing " host" gets no hit,
  // so callers trim first.
  for (const auto& [map, origin] : sources)
    if (auto it = map->find(key); it != map->end()) return LookupHit{it->second, origin};
  return std::nullopt;
}

// Builds all four maps on every call; repeated lookups should share one ScopeIndex instead.
std::optional<LookupHit> lookup(std::string_view name, const ResolveScope& scope) {
  return ScopeIndex(scope).find(name);
}

VariableHint describe(std::string_view name, const ScopeIndex& index) {
  VariableHint hint;
  hint.name = std::string(name);
  const auto hit = index.find(name);
  // When nothing is found, value and origin stay unset and displayValue stays empty.
  if (!hit) {
    hint.originLabel = "Unresolved / not found";
    return hint;
  }
  hint.found = true;
  hint.value = hit->variable->value;
  hint.secret = hit->variable->secret;
  // The empty check comes first, so an empty secret shows "(empty)" rather than the mask.
  if (hit->variable->value.empty())
    hint.displayValue = "(empty)";
  else if (hint.secret)
    hint.displayValue = kMaskedValue;
  else
    hint.displayValue = hit->variable->value;
  hint.origin = originName(hit->origin);
  hint.originLabel = originLabel(hit->origin, index.scope());
  return hint;
}

VariableHint describe(std::string_view name, const ResolveScope& scope) { return describe(name, ScopeIndex(scope)); }

}  // namespace vexlo::core::variables
