// The response viewer's small rules: sizes, status classes, error explanations, header groups and
// the test-results summary with its pane-switch memory.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/records/records.h"
#include "core/scripts/script_runner.h"

namespace vexlo::core::viewer {

// "512 B", "512.0 KB", "4.8 MB": bytes below 1024, KiB below 1 MiB, MiB above, one decimal.
QString formatSize(std::int64_t bytes);

// "2xx" success, "3xx" redirect, "4xx" client error, and "5xx" for everything else (0 and 1xx
// included: neither is a response a client can act on).
QString statusClass(int status);

// How a send failure is explained in the response pane.
struct ErrorExplanation {
  QString title;
  QString detail;  // empty when there is none
  QString hint;
  bool operator==(const ErrorExplanation&) const = default;
};

ErrorExplanation explainError(const QString& error);
// The one-line form shown under a response: "<title>: <detail> — <hint>".
QString explanationLine(const ErrorExplanation& explanation);

// Response headers grouped for the Headers pane, groups in their fixed order, empty ones left out.
struct HeaderGroup {
  QString id;     // "content", "caching", "cors", "security", "cookies", "other"
  QString label;  // "Content", "Caching", …
  std::vector<records::HeaderPair> headers;
};
std::vector<HeaderGroup> groupHeaders(const std::vector<records::HeaderPair>& headers);

// The Test results pane's counts and texts.
struct TestSummary {
  int passed = 0;
  int failed = 0;
  int total() const { return passed + failed; }
  // The pane button's badge: "<n> failed" when any failed, else "<n> passed"; empty without tests.
  QString badge() const;
  // "<passed>/<total> passed" followed by "<failed> failed" or "All tests passed".
  QString countText() const;
  QString outcomeText() const;
};
TestSummary summarizeTests(const std::vector<scripts::TestResult>& tests);

// Decides when the viewer jumps to the Test results pane: when the tab's results hold a failure it
// has not jumped for yet. Remembering the tab and the names and outcomes lets the user leave the
// pane; an empty list (every send starts with one) forgets.
class TestPaneSwitch {
 public:
  bool shouldSwitch(const std::string& tabId, const std::vector<scripts::TestResult>& tests);

 private:
  struct Seen {
    std::string tabId;
    std::vector<std::pair<std::string, bool>> outcomes;
    bool operator==(const Seen&) const = default;
  };
  std::optional<Seen> seen_;
};

}  // namespace vexlo::core::viewer
