// Variable resolution: precedence, trimmed keys, descriptions, substitution reports and highlighting tokens.
#include <gtest/gtest.h>

#include "core/variables/lookup.h"
#include "core/variables/substitute.h"

using namespace vexlo::core;
using namespace vexlo::core::records;
using namespace vexlo::core::variables;

namespace {

// Arguments are passed in the aggregate's order: id, key, value, secret, enabled.
Variable var(const std::string& key, const std::string& value, bool enabled = true, bool secret = false) {
  return Variable{"id-" + key, key, value, secret, enabled};
}

// The scope holds a padded environment name and two entries for "dup". It has a disabled
// "disabled" that also exists enabled in globals, "host" in three layers, a secret "token" that is
// also on the denied list, and an empty value.
class ResolutionTest : public ::testing::Test {
 protected:
  ResolutionTest() {
    scope.environmentName = "  Staging ";
    scope.collectionName = "Shop API";
    scope.environment = {
        var("host", "env.example"), var("disabled", "x", false),     var(" spaced ", "trim me"), var("dup", "first"),
        var("dup", "second"),       var("token", "xyz", true, true), var("nested", "{{other}}"), var("blank", "")};
    scope.collection = {var("host", "col.example"), var("colOnly", "c")};
    scope.global = {var("disabled", "global wins"), var("host", "global.example"), var("g", "1")};
    scope.workspaceVault = {vaultVariable("vaultKey", "s3cret")};
    scope.deniedVaultNames = {"locked", "token"};
  }
  ResolveScope scope;
};

}  // namespace

TEST_F(ResolutionTest, LookupPrecedenceAndKeyRules) {
  struct Case {
    std::string name;
    std::optional<std::string> value;
    std::optional<std::string> origin;
  };
  // The environment wins over the collection, and the collection over globals, as "host" shows.
  // Within a layer the later enabled entry wins, keys are trimmed before comparing, and names are
  // case-sensitive. The vault supplies "vaultKey".
  const std::vector<Case> cases{
      {"host", "env.example", "environment"},
      {"disabled", "global wins", "global"},  // a disabled variable takes no part
      {"spaced", "trim me", "environment"},   // keys are trimmed
      {"dup", "second", "environment"},       // the later duplicate wins
      {"colOnly", "c", "collection"},
      {"g", "1", "global"},
      {"vaultKey", "s3cret", "workspaceVault"},
      {"missing", std::nullopt, std::nullopt},
      {"Host", std::nullopt, std::nullopt},  // names are case-sensitive
  };
  for (const Case& c : cases) {
    const VariableHint hint = describe(c.name, scope);
    EXPECT_EQ(hint.value, c.value) << c.name;
    EXPECT_EQ(hint.origin, c.origin) << c.name;
    EXPECT_EQ(hint.found, c.value.has_value()) << c.name;
  }
}

TEST_F(ResolutionTest, DescribeDisplayValuesAndLabels) {
  // The environment label is its trimmed name, and the collection label appends the collection
  // name after a middle dot. A secret shows as eight bullets, and an empty value shows as
  // "(empty)".
  EXPECT_EQ(describe("host", scope).originLabel, "Staging");
  EXPECT_EQ(describe("colOnly", scope).originLabel, "Collection \u00b7 Shop API");
  EXPECT_EQ(describe("g", scope).originLabel, "Globals");
  EXPECT_EQ(describe("vaultKey", scope).originLabel, "Workspace secret");
  EXPECT_EQ(describe("token", scope).displayValue, "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
  EXPECT_TRUE(describe("token", scope).secret);
  EXPECT_EQ(describe("blank", scope).displayValue, "(empty)");
  const VariableHint missing = describe("nope", scope);
  EXPECT_EQ(missing.originLabel, "Unresolved / not found");
  EXPECT_EQ(missing.displayValue, "");

  // A blank environment name and a missing collection name fall back to the generic labels
  // "Environment" and "Collection".
  ResolveScope unnamed = scope;
  unnamed.environmentName = "   ";
  unnamed.collectionName.reset();
  EXPECT_EQ(describe("host", unnamed).originLabel, "Environment");
  EXPECT_EQ(describe("colOnly", unnamed).originLabel, "Collection");
}

TEST_F(ResolutionTest, SubstituteReplacesAndReports) {
  struct Case {
    std::string text;
    std::string result;
    std::vector<std::string> unresolved;
    std::vector<std::string> denied;
  };
  // Whitespace inside the braces is trimmed, and an unresolved placeholder is rewritten in trimmed
  // form, e.g. "{{ nope }}" becomes "{{nope}}". Each unresolved name is reported once, in
  // first-seen order. An undefined name on the denied list goes to denied rather than unresolved.
  // "{{}}" and names containing "{" stay as text, and in "{{{host}}}" the inner pair resolves
  // while the outer braces stay.
  const std::vector<Case> cases{
      {"https://{{host}}/x", "https://env.example/x", {}, {}},
      {"{{ host }}|{{ nope }}", "env.example|{{nope}}", {"nope"}, {}},
      {"{{nested}}", "{{other}}", {}, {}},                         // values are not scanned again
      {"{{locked}} {{token}}", "{{locked}} xyz", {}, {"locked"}},  // defined names resolve even if denied
      {"{{a}} and {{a}} and {{b}}", "{{a}} and {{a}} and {{b}}", {"a", "b"}, {}},
      {"{{}} {{a{b}} {x}", "{{}} {{a{b}} {x}", {}, {}},
      {"{{{host}}}", "{env.example}", {}, {}},
      {"{{blank}}!", "!", {}, {}},
      {"", "", {}, {}},
  };
  for (const Case& c : cases) {
    const SubstituteResult r = substitute(c.text, scope);
    EXPECT_EQ(r.text, c.result) << c.text;
    EXPECT_EQ(r.unresolved, c.unresolved) << c.text;
    EXPECT_EQ(r.denied, c.denied) << c.text;
  }
}

TEST_F(ResolutionTest, ReportsMergeAcrossFields) {
  // mergeReported appends only names not yet present and keeps their order. "x" is reported by
  // both calls but appears once, giving x then y.
  SubstituteResult all;
  mergeReported(all, substitute("{{x}} {{locked}}", scope));
  mergeReported(all, substitute("{{y}} {{x}}", scope));
  EXPECT_EQ(all.unresolved, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(all.denied, (std::vector<std::string>{"locked"}));
}

TEST(Scope, BuiltFromTheApplicationLists) {
  Environment env;
  env.name = "Dev";
  env.variables = {var("host", "dev")};
  Collection col;
  col.name = "API";
  col.variables = {var("host", "col")};
  // Each vault pair becomes a secret variable with id "vault:" plus its name. "other" has no value
  // in any layer, so it stays as written.
  const ResolveScope scope = buildResolveScope(&env, &col, {var("g", "1")}, {{"dbPassword", "pw"}}, {"other"});
  EXPECT_EQ(substitute("{{host}} {{dbPassword}} {{other}}", scope).text, "dev pw {{other}}");
  EXPECT_EQ(scope.workspaceVault.at(0).id, "vault:dbPassword");
  EXPECT_TRUE(scope.workspaceVault.at(0).secret);
  // With a null environment and collection and no variables there is no environment name, and the
  // placeholder is unresolved.
  const ResolveScope none = buildResolveScope(nullptr, nullptr, {});
  EXPECT_FALSE(none.environmentName);
  EXPECT_EQ(substitute("{{host}}", none).unresolved, std::vector<std::string>{"host"});
}

TEST(Tokens, SplitIntoTextAndPlaceholders) {
  using K = TextToken::Kind;
  // A placeholder token keeps its raw braces and spaces as text and carries the trimmed name. An
  // empty "{{}}" is plain text, and empty input yields no tokens.
  EXPECT_EQ(
      splitTokens("a{{ b }}c{{d}}"),
      (std::vector<TextToken>{
          {K::Text, "a", ""}, {K::Placeholder, "{{ b }}", "b"}, {K::Text, "c", ""}, {K::Placeholder, "{{d}}", "d"}}));
  EXPECT_EQ(splitTokens("{{}}"), (std::vector<TextToken>{{K::Text, "{{}}", ""}}));
  EXPECT_TRUE(splitTokens("").empty());
}
