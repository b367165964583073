// Drives the URL parser with the web-platform-tests urltestdata table (tests/fixtures/url).
#include <gtest/gtest.h>

#include <QFile>

#include <map>
#include <string>

#include "core/json.h"
#include "core/url/url.h"
#include "support/test_env.h"

namespace {

using vexlo::core::Json;

// Inputs whose expected result this parser does not reach, with the reason. libidn2 implements
// UTS #46 with the IDNA2008 validity rules, which are stricter than the URL Standard's settings
// in a few corners.
const std::map<std::string, std::string>& knownDifferences() {
  // The map is keyed by the table's input string. An input listed here is skipped by the main
  // test, and the second test checks that it still differs.
  static const std::map<std::string, std::string> differences = {
      {"https://%e2%98%83", "U+2603 is valid under UTS #46 but DISALLOWED under IDNA2008 (libidn2)"},
      {"ftp://%e2%98%83", "U+2603 is valid under UTS #46 but DISALLOWED under IDNA2008 (libidn2)"},
  };
  return differences;
}

// One object entry of the table, with its position in the JSON array.
struct WptCase {
  Json data;
  std::size_t index;
};

// Entries that are not objects are dropped. An unreadable file yields an empty list, which the
// main test's size assertion reports as a missing fixture.
std::vector<WptCase> loadCases() {
  QFile file(vexlo::test::fixturePath(QStringLiteral("url/url-testdata.json")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const Json all = Json::parse(file.readAll().toStdString());
  std::vector<WptCase> cases;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].is_object()) cases.push_back({all[i], i});
  }
  return cases;
}

// Both values are dumped as JSON, so a null base shows as null and strings keep their quotes.
std::string describe(const Json& data) { return "input " + data["input"].dump() + " base " + data["base"].dump(); }

TEST(UrlWpt, EveryCaseOfTheTableMatchesOrIsAKnownDifference) {
  const std::vector<WptCase> cases = loadCases();
  // Guards against a missing or truncated fixture, which would otherwise let the loop pass with
  // nothing checked.
  ASSERT_GT(cases.size(), 700u) << "fixture missing";
  int checked = 0;
  // Mismatches are collected and reported one failure each after the loop, so a single run lists
  // every failing case instead of stopping at the first.
  std::vector<std::string> unexpected;
  for (const WptCase& wpt : cases) {
    const Json& data = wpt.data;
    const std::string input = data["input"].get<std::string>();
    if (knownDifferences().count(input)) continue;
    ++checked;

    // A null base means the input is parsed on its own; otherwise the input is resolved against
    // the base string.
    vexlo::core::Result<vexlo::core::url::Url> parsed =
        data["base"].is_null() ? vexlo::core::url::parse(input)
                               : vexlo::core::url::parse(input, data["base"].get<std::string>());
    // Entries with "failure": true must not parse. The default of false treats entries without the
    // key as expected successes.
    if (data.value("failure", false)) {
      if (parsed) unexpected.push_back(describe(data) + ": parsed as " + parsed->href() + ", expected failure");
      continue;
    }
    if (!parsed) {
      unexpected.push_back(describe(data) + ": failed (" + parsed.error() + "), expected " + data["href"].dump());
      continue;
    }
    const vexlo::core::url::Url& url = *parsed;
    const std::vector<std::pair<std::string, std::string>> components = {
        {"href", url.href()},       {"protocol", url.protocol()}, {"username", url.username},
        {"password", url.password}, {"host", url.hostWithPort()}, {"hostname", url.hostname()},
        {"port", url.portText()},   {"pathname", url.pathname()}, {"search", url.search()},
        {"hash", url.hash()},
    };
    for (const auto& [name, actual] : components) {
      // Only the components present in the entry are compared.
      if (!data.contains(name)) continue;
      if (data[name].get<std::string>() != actual) {
        unexpected.push_back(describe(data) + ": " + name + " is \"" + actual + "\", expected " + data[name].dump());
      }
    }
    if (data.contains("origin") && data["origin"].get<std::string>() != url.origin()) {
      unexpected.push_back(describe(data) + ": origin is \"" + url.origin() + "\", expected " + data["origin"].dump());
    }
    // The serialisation must read back to itself.
    vexlo::core::Result<vexlo::core::url::Url> reparsed = vexlo::core::url::parse(url.href());
    if (!reparsed || reparsed->href() != url.href()) {
      unexpected.push_back(describe(data) + ": serialisation " + url.href() + " does not read back");
    }
  }
  for (const std::string& line : unexpected) ADD_FAILURE() << line;
  // A lower bound on the cases actually compared after known differences are skipped.
  EXPECT_GT(checked, 700);
}

TEST(UrlWpt, KnownDifferencesStillDiffer) {
  // A difference that starts passing (for example after a libidn2 update) must leave the list.
  for (const WptCase& wpt : loadCases()) {
    const std::string input = wpt.data["input"].get<std::string>();
    if (!knownDifferences().count(input)) continue;
    vexlo::core::Result<vexlo::core::url::Url> parsed =
        wpt.data["base"].is_null() ? vexlo::core::url::parse(input)
                                   : vexlo::core::url::parse(input, wpt.data["base"].get<std::string>());
    // Mirrors the main test's verdict, but for href only: a failure entry passes when parsing
    // fails, and any other entry passes when its parsed href equals the expected one.
    const bool passes = wpt.data.value("failure", false) ? !parsed : (parsed && parsed->href() == wpt.data["href"]);
    EXPECT_FALSE(passes) << describe(wpt.data) << " now matches; remove it from the list";
  }
}

}  // namespace
