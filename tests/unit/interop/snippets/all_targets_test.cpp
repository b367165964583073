// Properties every target shares: the list, auth from the collection, disabled headers, literal
// placeholders, escaped line breaks and literals that re-indentation leaves alone.
#include <set>

#include "snippet_cases.h"

namespace vexlo::test {
namespace {

// Targets that split the URL into host and path instead of writing it whole.
const std::set<std::string> kSplitTargets = {"nodejs-native", "python-httpclient", "http"};
// Targets whose literals may hold a raw line break (shell quotes, PowerShell, the raw message).
const std::set<std::string> kRawLineBreakTargets = {
    "curl", "shell-wget", "shell-httpie", "postman-cli", "powershell-restmethod", "http"};

TEST(SnippetTargets, ListInLanguageOrder) {
  const auto& list = interop::snippets::targets();
  ASSERT_EQ(list.size(), 35u);
  EXPECT_EQ(list.front().id, "csharp-httpclient");
  EXPECT_EQ(list.front().label(), "C# - HttpClient");
  EXPECT_EQ(list[13].id, "c-libcurl");  // listed under its language, after Kotlin
  EXPECT_EQ(list.back().label(), "Swift - URLSession");
  std::set<std::string> ids;
  for (const auto& target : list) ids.insert(target.id);
  EXPECT_EQ(ids.size(), 35u);
  EXPECT_EQ(interop::snippets::findTarget("cobol"), nullptr);
  EXPECT_FALSE(interop::snippets::generateSnippet("cobol", {}, {}).has_value());
}

TEST(SnippetTargets, EveryTargetSendsTheCollectionBearerAndNoDisabledHeader) {
  const auto request = requestFrom(R"({"method":"POST","url":"https://api.example.com/users",
      "headers":[{"key":"X-Off","value":"hidden","enabled":false},{"key":"X-On","value":"shown","enabled":true}],
      "body":{"mode":"raw","rawLanguage":"json","raw":"{\"a\":1}"},"auth":{"type":"inherit"}})");
  for (const auto& target : interop::snippets::targets()) {
    const std::string text = render(target.id, request, "{}", R"({"type":"bearer","bearerToken":"tok-123"})");
    EXPECT_NE(text.find("Bearer tok-123"), std::string::npos) << target.id << "\n" << text;
    EXPECT_NE(text.find("shown"), std::string::npos) << target.id;
    EXPECT_EQ(text.find("X-Off"), std::string::npos) << target.id;
    EXPECT_EQ(text.find("hidden"), std::string::npos) << target.id;
  }
}

TEST(SnippetTargets, PlaceholdersStayLiteral) {
  const auto request = requestFrom(R"({"method":"GET","url":"{{baseUrl}}/users",
      "headers":[{"key":"X-Token","value":"{{token}}","enabled":true}]})");
  for (const auto& target : interop::snippets::targets()) {
    const std::string text = render(target.id, request);
    const bool split = kSplitTargets.contains(target.id);
    EXPECT_NE(text.find(split ? "{{baseUrl}}" : "{{baseUrl}}/users"), std::string::npos) << target.id << "\n" << text;
    EXPECT_NE(text.find("{{token}}"), std::string::npos) << target.id;
  }
}

TEST(SnippetTargets, LineBreaksInsideStringsAreEscapedOrKeptExactly) {
  const auto request = requestFrom(R"({"method":"POST","url":"https://x.test/",
      "headers":[{"key":"X-A","value":"1","enabled":true}],
      "body":{"mode":"raw","rawLanguage":"text","raw":"first\n  second"}})");
  for (const auto& target : interop::snippets::targets()) {
    for (const char* settings : {R"({"indentCount":4})", R"({"indentCount":1,"indentType":"Tab"})", "{}"}) {
      const std::string text = render(target.id, request, settings);
      const bool raw = text.find("first\n  second") != std::string::npos;
      // Where a literal may hold the line break, the body's own indentation survives any unit;
      // everywhere else the break is escaped, so no literal is left open.
      EXPECT_EQ(raw, kRawLineBreakTargets.contains(target.id)) << target.id << " " << settings << "\n" << text;
      EXPECT_EQ(text.find("first\n"), raw ? text.find("first\n  second") : std::string::npos) << target.id;
    }
  }
}

}  // namespace
}  // namespace vexlo::test
