// Sizes, status classes, failure explanations, header groups and the test summary of the viewer.
#include "core/viewer/viewer_rules.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/text/ascii.h"

namespace vexlo::core::viewer {

// Uses steps of 1024: 1023 gives "1023 B", 1536 gives "1.5 KB", 1048576 gives "1.0 MB". There is
// no larger unit, so bigger bodies stay in MB.
QString formatSize(std::int64_t bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes < 1024 * 1024) return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
  return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// Anything outside 200 to 499, including 1xx and 0, is classed "5xx".
QString statusClass(int status) {
  if (status >= 200 && status <= 299) return QStringLiteral("2xx");
  if (status >= 300 && status <= 399) return QStringLiteral("3xx");
  if (status >= 400 && status <= 499) return QStringLiteral("4xx");
  return QStringLiteral("5xx");
}

// Checks in a fixed order: the exact desktop code, then the script prefixes, then unresolved
// variables, and finally a general send failure. A matched prefix is cut off into the detail, so
// "Unresolved variables: host" gives the detail "host".
ErrorExplanation explainError(const QString& error) {
  static const QString scriptHint = QStringLiteral("Fix the script in the Scripts tab, then send again.");
  struct Prefix {
    const char* prefix;
    const char* title;
  };
  if (error == QLatin1String("DESKTOP_REQUIRED")) {
    return {QStringLiteral("Sending needs the desktop app"), QString(),
            QStringLiteral("Start Vexlo from your applications menu (or run “vexlo” in a terminal), then send again.")};
  }
  static const std::array<Prefix, 2> scripts{{
      {"Pre-request script error: ", "The pre-request script failed"},
      {"Post-response script error: ", "The post-response script failed"},
  }};
  for (const Prefix& p : scripts) {
    const QLatin1String prefix(p.prefix);
    if (error.startsWith(prefix)) return {QString::fromLatin1(p.title), error.mid(prefix.size()), scriptHint};
  }
  const QLatin1String unresolved("Unresolved variables: ");
  if (error.startsWith(unresolved)) {
    return {QStringLiteral("Some variables have no value"), error.mid(unresolved.size()),
            QStringLiteral("Add them to the active environment or the collection, then send again.")};
  }
  return {QStringLiteral("The request couldn’t be sent"), error,
          QStringLiteral("Check the URL and your connection, then send again.")};
}

// Builds "title: detail — hint", leaving out ": detail" when the detail is empty.
QString explanationLine(const ErrorExplanation& explanation) {
  QString line = explanation.title;
  if (!explanation.detail.isEmpty()) line += QStringLiteral(": ") + explanation.detail;
  return line + QStringLiteral(" — ") + explanation.hint;
}

namespace {

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Expects a lowercased name. Each returned index is a position in the group list built by
// groupHeaders, with 5 meaning Other.
int groupIndex(std::string_view name) {
  if (oneOf(name, {"content-type", "content-length", "content-encoding", "content-language", "content-disposition",
                   "content-range", "accept-ranges", "vary"})) {
    return 0;
  }
  if (oneOf(name, {"cache-control", "expires", "pragma", "age", "etag", "last-modified"})) return 1;
  if (name.starts_with("access-control-")) return 2;
  if (oneOf(name, {"strict-transport-security", "content-security-policy", "content-security-policy-report-only",
                   "x-content-type-options", "x-frame-options", "x-xss-protection", "referrer-policy",
                   "permissions-policy"}) ||
      name.starts_with("cross-origin-")) {
    return 3;
  }
  if (name == "set-cookie") return 4;
  return 5;
}

}  // namespace

std::vector<HeaderGroup> groupHeaders(const std::vector<records::HeaderPair>& headers) {
  std::vector<HeaderGroup> groups{
      {QStringLiteral("content"), QStringLiteral("Content"), {}},
      {QStringLiteral("caching"), QStringLiteral("Caching"), {}},
      {QStringLiteral("cors"), QStringLiteral("CORS"), {}},
      {QStringLiteral("security"), QStringLiteral("Security"), {}},
      {QStringLiteral("cookies"), QStringLiteral("Cookies"), {}},
      {QStringLiteral("other"), QStringLiteral("Other"), {}},
  };
  for (const records::HeaderPair& header : headers) {
    // Names are lowercased before grouping, so "Content-Type" lands in Content. Headers keep their
    // order within each group.
    groups[static_cast<std::size_t>(groupIndex(text::asciiLower(header.first)))].headers.push_back(header);
  }
  // Groups with no headers are removed, so the fixed order holds only for the groups that remain.
  std::erase_if(groups, [](const HeaderGroup& group) { return group.headers.empty(); });
  return groups;
}

QString TestSummary::badge() const {
  // No tests gives an empty badge. Any failure takes precedence over the passed count.
  if (total() == 0) return QString();
  if (failed > 0) return QString::number(failed) + QStringLiteral(" failed");
  return QString::number(passed) + QStringLiteral(" passed");
}

QString TestSummary::countText() const {
  return QString::number(passed) + QLatin1Char('/') + QString::number(total()) + QStringLiteral(" passed");
}

QString TestSummary::outcomeText() const {
  if (failed > 0) return QString::number(failed) + QStringLiteral(" failed");
  return QStringLiteral("All tests passed");
}

TestSummary summarizeTests(const std::vector<scripts::TestResult>& tests) {
  TestSummary summary;
  // Each result adds one to either the passed or the failed count.
  for (const scripts::TestResult& test : tests) (test.passed ? summary.passed : summary.failed) += 1;
  return summary;
}

// Returns true once for each new failing set of outcomes (the tab plus the names and results in
// order). Repeating the same set gives false, and so does an all-passing run, which leaves the
// remembered set alone. An empty test list clears it, so the next failure switches again.
bool TestPaneSwitch::shouldSwitch(const std::string& tabId, const std::vector<scripts::TestResult>& tests) {
  if (tests.empty()) {
    seen_.reset();
    return false;
  }
  const bool anyFailed = std::any_of(tests.begin(), tests.end(), [](const auto& test) { return !test.passed; });
  if (!anyFailed) return false;
  Seen now{tabId, {}};
  for (const scripts::TestResult& test : tests) now.outcomes.emplace_back(test.name, test.passed);
  if (seen_ == now) return false;
  seen_ = std::move(now);
  return true;
}

}  // namespace vexlo::core::viewer
