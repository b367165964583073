// Placeholder completion: context at the caret, ranked suggestions, the create offer and insertion.
#include <gtest/gtest.h>

#include "core/variables/suggestions.h"

using namespace vexlo::core;
using namespace vexlo::core::records;
using namespace vexlo::core::variables;

namespace {

// Builds a non-secret variable whose id and value are derived from the key, e.g. "host" gives id
// "id-host" and value "v-host".
Variable var(const std::string& key, bool enabled = true) {
  return Variable{"id-" + key, key, "v-" + key, false, enabled};
}

std::vector<std::string> keysOf(const std::vector<Suggestion>& list) {
  std::vector<std::string> keys;
  for (const auto& s : list) keys.push_back(s.key);
  return keys;
}

}  // namespace

TEST(Completion, ContextAtTheCaret) {
  struct Case {
    QString text;
    qsizetype caret;
    std::optional<CompletionContext> context;
  };
  // A context opens at the last "{{" before the caret when no newline or further "{" comes
  // between. Its fields are the offset of the braces, the caret and the typed text, e.g. "x {{ho"
  // at 6 gives {2, 6, "ho"}. In "{{ab}}" at caret 4 the closing braces lie after the caret, so a
  // context is still found.
  const std::vector<Case> cases{
      {"x {{ho", 6, CompletionContext{2, 6, "ho"}},
      {"{{a}} {{", 8, CompletionContext{6, 8, ""}},
      {"{{a}}", 5, std::nullopt},
      {"{{a\nb", 5, std::nullopt},
      {"{{a{", 4, std::nullopt},
      {"no braces", 3, std::nullopt},
      {"{{ab}}", 4, CompletionContext{0, 4, "ab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(completionContext(c.text, c.caret), c.context) << c.text.toStdString();
}

TEST(Completion, RanksAndOrder) {
  ResolveScope scope;
  scope.environment = {var("ghost"), var("host"), var("Hostname"), var("off", false)};
  scope.collection = {var("host"), var("zeta")};
  scope.global = {var("alpha")};
  scope.workspaceVault = {vaultVariable("hostSecret", "s")};

  // The query is trimmed and matched without regard to case. A prefix match ("host", "Hostname")
  // ranks 1, a substring match ("ghost") ranks 2 and an exact match ranks 0. The disabled "off"
  // and the vault's "hostSecret" are not offered.
  const auto ho = suggestions(scope, " HO ");
  EXPECT_EQ(keysOf(ho), (std::vector<std::string>{"host", "Hostname", "ghost"}));
  EXPECT_EQ(ho[0].rank, 1);
  EXPECT_EQ(ho[2].rank, 2);
  EXPECT_EQ(ho[0].origin, "environment");  // the first occurrence of a key wins

  const auto exact = suggestions(scope, "host");
  EXPECT_EQ(exact[0].rank, 0);

  // An empty query lists each enabled non-vault key once, ordered alphabetically without regard to
  // case. The collection's "zeta" carries the label "Collection".
  const auto all = suggestions(scope, "");
  EXPECT_EQ(keysOf(all), (std::vector<std::string>{"alpha", "ghost", "host", "Hostname", "zeta"}));
  EXPECT_EQ(all.back().originLabel, "Collection");

  ResolveScope many;
  for (int i = 0; i < 20; ++i) many.global.push_back(var("k" + std::to_string(i)));
  // The list is capped at twelve, out of twenty matches.
  EXPECT_EQ(suggestions(many, "k").size(), 12u);
}

TEST(Completion, CreateOffer) {
  ResolveScope scope;
  scope.environment = {var("API.KEY-2")};
  scope.global = {var("disabledName", false)};
  struct Case {
    std::string query;
    bool offer;
  };
  // An offer needs a non-empty trimmed name that starts with a letter or underscore and has no
  // space inside. It must not already be an enabled key when compared without regard to case
  // ("api.key-2" matches "API.KEY-2"). A key that is only disabled can be offered.
  const std::vector<Case> cases{
      {"1abc", false}, {"api.key-2", false}, {"api.key-3", true},    {" _x ", true},
      {"", false},     {"a b", false},       {"disabledName", true},
  };
  for (const Case& c : cases) EXPECT_EQ(canOfferCreate(scope, c.query), c.offer) << c.query;
}

TEST(Completion, InsertReplacesTheTypedSpanAndClosingBraces) {
  struct Case {
    QString text;
    qsizetype caret;
    QString result;
    qsizetype newCaret;
  };
  // The completion replaces the typed text and one or two closing braces after it, then writes
  // "}}" and puts the caret after them. For example, "x {{ho}} y" gives "x {{host}} y" with caret
  // 10. In the emoji case the caret moves from 5 (2 units for the emoji plus "{{h") to 2+2+4+2 =
  // 10.
  const std::vector<Case> cases{
      {"x {{ho}} y", 6, "x {{host}} y", 10},
      {"x {{ho} y", 6, "x {{host}} y", 10},
      {"x {{ho y", 6, "x {{host}} y", 10},
      {"\U0001F600{{h", 5, "\U0001F600{{host}}", 10},  // positions are UTF-16 units
  };
  for (const Case& c : cases) {
    const auto context = completionContext(c.text, c.caret);
    ASSERT_TRUE(context) << c.text.toStdString();
    const CompletionEdit edit = insertCompletion(c.text, *context, QStringLiteral("host"));
    EXPECT_EQ(edit.text, c.result);
    EXPECT_EQ(edit.caret, c.newCaret);
  }
}
