// Sizes, status classes, failure explanations, header groups and the test-results pane switch.
#include <gtest/gtest.h>

#include "core/viewer/viewer_rules.h"

namespace vexlo::core::viewer {
namespace {

// Values below 1024 are shown in bytes, and values up to 1,048,575 in KB with one decimal.
// 1,048,575 / 1024 = 1023.999 rounds to "1024.0 KB" rather than switching to MB early. From
// 1,048,576 the unit is MB.
TEST(ViewerRules, SizesUseBytesThenKibibytesThenMebibytesWithOneDecimal) {
  const std::vector<std::pair<std::int64_t, const char*>> cases{
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {524'288, "512.0 KB"},
      {1'048'575, "1024.0 KB"},
      {1'048'576, "1.0 MB"},
      {5 * 1'048'576 + 524'288, "5.5 MB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(formatSize(bytes), QString::fromUtf8(text)) << bytes;
}

// Only 200-299, 300-399 and 400-499 get their own class. Everything else falls into "5xx",
// including 0, every 1xx code and 600.
TEST(ViewerRules, StatusClassesPutZeroAndInformationalWithServerErrors) {
  const std::vector<std::pair<int, const char*>> cases{{0, "5xx"},   {101, "5xx"}, {199, "5xx"}, {200, "2xx"},
                                                       {299, "2xx"}, {301, "3xx"}, {404, "4xx"}, {499, "4xx"},
                                                       {500, "5xx"}, {600, "5xx"}};
  for (const auto& [status, cls] : cases) EXPECT_EQ(statusClass(status), QLatin1String(cls)) << status;
}

TEST(ViewerRules, ErrorsAreExplainedByTheirBeginning) {
  // One row: the raw error text, followed by the title, detail and hint that explainError must
  // produce from it.
  struct Case {
    const char* error;
    const char* title;
    const char* detail;
    const char* hint;
  };
  // Each known prefix picks a title and hint, and the detail is the text after the prefix. Text
  // that matches no prefix becomes the detail unchanged, with the generic send-failure title and
  // hint.
  const Case cases[]{
      {"Pre-request script error: boom", "The pre-request script failed", "boom",
       "Fix the script in the Scripts tab, then send again."},
      {"Post-response script error: x is not defined", "The post-response script failed", "x is not defined",
       "Fix the script in the Scripts tab, then send again."},
      {"Unresolved variables: {{a}}, {{b}}", "Some variables have no value", "{{a}}, {{b}}",
       "Add them to the active environment or the collection, then send again."},
      {"No access to shared secret “k”. Ask a workspace admin.", "The request couldn’t be sent",
       "No access to shared secret “k”. Ask a workspace admin.", "Check the URL and your connection, then send again."},
      // Only the beginning counts: the same words later in the text are an ordinary failure.
      {"Failed: Pre-request script error: x", "The request couldn’t be sent", "Failed: Pre-request script error: x",
       "Check the URL and your connection, then send again."},
  };
  for (const Case& c : cases) {
    const ErrorExplanation e = explainError(QString::fromUtf8(c.error));
    EXPECT_EQ(e.title, QString::fromUtf8(c.title)) << c.error;
    EXPECT_EQ(e.detail, QString::fromUtf8(c.detail)) << c.error;
    EXPECT_EQ(e.hint, QString::fromUtf8(c.hint)) << c.error;
  }
  // This exact code has its own title and no detail at all.
  const ErrorExplanation desktop = explainError(QStringLiteral("DESKTOP_REQUIRED"));
  EXPECT_EQ(desktop.title, QStringLiteral("Sending needs the desktop app"));
  EXPECT_TRUE(desktop.detail.isEmpty());
  EXPECT_TRUE(desktop.hint.contains(QStringLiteral("vexlo"))) << desktop.hint.toStdString();

  // explanationLine joins the parts as "title: detail — hint".
  EXPECT_EQ(
      explanationLine(explainError(QStringLiteral("Post-response script error: oops"))),
      QStringLiteral("The post-response script failed: oops — Fix the script in the Scripts tab, then send again."));
}

// Headers are sorted into groups that always come in the order Content, Caching, CORS, Security,
// Cookies, Other, whatever the input order. Within a group, headers keep their input order.
TEST(ViewerRules, HeadersGoToTheFirstMatchingGroupInFixedOrder) {
  const std::vector<records::HeaderPair> headers{
      {"Set-Cookie", "a=1"},
      {"ETag", "\"x\""},
      {"X-Custom", "1"},
      {"Access-Control-Allow-Origin", "*"},
      {"Cross-Origin-Opener-Policy", "same-origin"},
      {"Content-Type", "text/plain"},
      {"set-cookie", "b=2"},
      {"Vary", "Accept"},
  };
  // "Vary" lands in Content rather than Caching because the first matching group wins.
  // "set-cookie" joins "Set-Cookie", which shows that names match without regard to case.
  const std::vector<HeaderGroup> groups = groupHeaders(headers);
  std::vector<std::string> seen;
  for (const HeaderGroup& group : groups) {
    std::string names;
    for (const auto& [name, value] : group.headers) names += (names.empty() ? "" : ",") + name;
    seen.push_back(group.label.toStdString() + ":" + names);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Content:Content-Type,Vary", "Caching:ETag",
                                            "CORS:Access-Control-Allow-Origin", "Security:Cross-Origin-Opener-Policy",
                                            "Cookies:Set-Cookie,set-cookie", "Other:X-Custom"}));
  // The example of three headers: Caching, Cookies, Other.
  const auto three = groupHeaders({{"Set-Cookie", "a"}, {"ETag", "b"}, {"X-Custom", "c"}});
  // Groups with no headers are left out, so three headers give exactly three groups.
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].label, QStringLiteral("Caching"));
  EXPECT_EQ(three[1].label, QStringLiteral("Cookies"));
  EXPECT_EQ(three[2].label, QStringLiteral("Other"));
  // No headers gives no groups, not a list of empty ones.
  EXPECT_TRUE(groupHeaders({}).empty());
}

TEST(ViewerRules, TestSummaryTexts) {
  using scripts::TestResult;
  // Each result is a name, whether it passed, and a failure message.
  const TestSummary some = summarizeTests({{"a", true, {}}, {"b", false, "no"}, {"c", true, {}}});
  // While anything fails, the badge and outcome give the failure count, and countText gives passed
  // over total: 2 of 3.
  EXPECT_EQ(some.badge(), QStringLiteral("1 failed"));
  EXPECT_EQ(some.countText(), QStringLiteral("2/3 passed"));
  EXPECT_EQ(some.outcomeText(), QStringLiteral("1 failed"));
  const TestSummary all = summarizeTests({{"a", true, {}}, {"b", true, {}}});
  EXPECT_EQ(all.badge(), QStringLiteral("2 passed"));
  EXPECT_EQ(all.outcomeText(), QStringLiteral("All tests passed"));
  // With no tests the badge is empty rather than "0 passed".
  EXPECT_EQ(summarizeTests({}).badge(), QString());
}

TEST(ViewerRules, TheTestPaneSwitchesOncePerFailingSetUntilASendClearsIt) {
  using scripts::TestResult;
  // The switch remembers only the last set it switched for. A repeat call with the same tab and
  // the same results returns false.
  TestPaneSwitch pane;
  const std::vector<TestResult> failing{{"status is 200", false, "expected 500 to be 200"}, {"has body", true, {}}};
  EXPECT_TRUE(pane.shouldSwitch("t1", failing));
  // The user left the pane; the same results (a re-render, a tab switch back) do not pull them back.
  EXPECT_FALSE(pane.shouldSwitch("t1", failing));
  // Passing results never switch.
  EXPECT_FALSE(pane.shouldSwitch("t1", {{"ok", true, {}}}));
  // Another tab with the same failures is another set.
  EXPECT_TRUE(pane.shouldSwitch("t2", failing));
  // The "t2" call replaced the remembered set, so the same "t1" failures switch again.
  EXPECT_TRUE(pane.shouldSwitch("t1", failing));
  // A new send starts with an empty list: the same failure afterwards switches again.
  EXPECT_FALSE(pane.shouldSwitch("t1", {}));
  EXPECT_TRUE(pane.shouldSwitch("t1", failing));
  // A different outcome of the same names is a different set.
  EXPECT_TRUE(pane.shouldSwitch("t1", {{"status is 200", false, "x"}, {"has body", false, "y"}}));
}

}  // namespace
}  // namespace vexlo::core::viewer
