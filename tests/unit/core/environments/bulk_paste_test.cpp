// Bulk paste: parsing KEY=value text, and replacing or merging the result into an environment's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/environments/bulk_paste.h"

namespace vexlo::core::environments {
namespace {

using namespace vexlo::core::records;

// One pasted line and the key, value and secrecy of the single variable it must give.
struct LineCase {
  const char* line;
  const char* key;
  const char* value;
  bool secret;
};

// The split is at whichever of ":" or "=" comes first. A leading "export" with white space after
// it is dropped in any case. Key and value are trimmed, and the key loses braces and quotes. A
// value loses quotes only when the same mark closes it. A variable is secret when the whole key is
// a credential name, or when the value is "Bearer" (any case) followed by white space.
TEST(BulkPasteParse, OneLineGivesKeyValueAndSecrecy) {
  const std::vector<LineCase> cases = {
      {"export API_KEY=\"abc\"", "API_KEY", "abc", true},
      {"EXPORT\tapi-key = 'abc'", "api-key", "abc", true},
      {"base: x=y", "base", "x=y", false},  // ":" before "=": split at ":"
      {"a=b:c", "a", "b:c", false},         // "=" before ":": split at "="
      {"url: https://h:8080/x", "url", "https://h:8080/x", false},
      {"  host = example.test  ", "host", "example.test", false},
      {"{{host}}=x", "host", "x", false},  // braces leave the key
      {"\"quoted\"='v'", "quoted", "v", false},
      {"name=\"only one side", "name", "\"only one side", false},
      {"name=\"mixed'", "name", "\"mixed'", false},
      {"empty=", "empty", "", false},
      {"header=Bearer xyz", "header", "Bearer xyz", true},  // a bearer value, whatever the key
      {"h=bearer\txyz", "h", "bearer\txyz", true},
      {"h=Bearerxyz", "h", "Bearerxyz", false},
      {"exported=1", "exported", "1", false},  // "export" needs white space after it
      {"Token=1", "Token", "1", true},
      {"access_token=1", "access_token", "1", true},
      {"client-secret=1", "client-secret", "1", true},
      {"RefreshToken=1", "RefreshToken", "1", true},
      {"passwd=1", "passwd", "1", true},
      {"my_token=1", "my_token", "1", false},  // the whole key must be a credential name
      {"apikeys=1", "apikeys", "1", false},
      {"api__key=1", "api__key", "1", false},
  };
  // Each line here must give exactly one variable and report no skipped line.
  for (const LineCase& c : cases) {
    const BulkPasteResult result = parseBulkPaste(c.line);
    ASSERT_EQ(result.variables.size(), 1u) << c.line;
    EXPECT_TRUE(result.skipped.empty()) << c.line;
    EXPECT_EQ(result.variables[0].key, c.key) << c.line;
    EXPECT_EQ(result.variables[0].value, c.value) << c.line;
    EXPECT_EQ(result.variables[0].secret, c.secret) << c.line;
  }
}

// Lines are counted from 1 and include blank and comment lines, with CRLF and LF endings mixed.
// "#" and "//" lines and blank lines are dropped without a report. An empty key before the
// separator, or no separator at all, gives kExpectedKeyValue. A key that becomes empty only once
// braces or quotes are removed gives kMissingVariableName.
TEST(BulkPasteParse, SkipsCommentsAndReportsLinesItCannotRead) {
  const std::string text =
      "# comment\r\n"
      "\r\n"
      "// another\r\n"
      "=value\r\n"
      "plain text\n"
      "{{}}=1\n"
      ":x=1\n"
      "  \"\"  : v\n"
      "ok=1";
  const BulkPasteResult result = parseBulkPaste(text);
  ASSERT_EQ(result.variables.size(), 1u);
  // The 9 is the line "ok=1" sits on.
  EXPECT_EQ(result.variables[0], (PastedVariable{"ok", "1", 9, false}));
  const std::vector<SkippedLine> expected = {
      {4, "=value", kExpectedKeyValue}, {5, "plain text", kExpectedKeyValue},     {6, "{{}}=1", kMissingVariableName},
      {7, ":x=1", kExpectedKeyValue},   {8, "  \"\"  : v", kMissingVariableName},
  };
  EXPECT_EQ(result.skipped, expected);
}

TEST(BulkPasteParse, ARepeatedKeyInAnotherCaseOnlyReplacesTheValue) {
  // Keys are matched ignoring case. "HOST=Bearer x" has a bearer value, yet the merged entry stays
  // not secret, as it was at its first line.
  const BulkPasteResult result = parseBulkPaste("Token=1\nhost=h\ntoken=2\nHOST=Bearer x\n");
  ASSERT_EQ(result.variables.size(), 2u);
  EXPECT_EQ(result.variables[0], (PastedVariable{"Token", "2", 1, true}));
  // Spelling, place and secrecy stay those of the first occurrence.
  EXPECT_EQ(result.variables[1], (PastedVariable{"host", "Bearer x", 2, false}));
}

TEST(BulkPasteParse, PastedVariablesBecomeEnabledRecordsWithFreshIds) {
  // The key "password" makes the second variable secret. Every converted record is enabled and
  // gets its own non-empty id.
  const std::vector<Variable> variables = pastedToVariables(parseBulkPaste("a=1\npassword=2").variables);
  ASSERT_EQ(variables.size(), 2u);
  EXPECT_NE(variables[0].id, variables[1].id);
  EXPECT_FALSE(variables[0].id.empty());
  EXPECT_TRUE(variables[0].enabled && variables[1].enabled);
  EXPECT_FALSE(variables[0].secret);
  EXPECT_TRUE(variables[1].secret);
}

// Builds a variable with the fields in the order the record is initialised; variables are enabled
// and not secret unless told otherwise.
Variable var(std::string id, std::string key, std::string value, bool secret = false, bool enabled = true) {
  return {std::move(id), std::move(key), std::move(value), secret, enabled};
}

// The merge drops the existing row with an empty key. Among existing keys that differ only in
// case, the later row ("4") takes the earlier one's place. A pasted key that matches keeps the
// existing id and place, takes the pasted spelling and value, and ends up enabled even though row
// "4" was disabled. Pasted keys with no match are appended in paste order with their own ids.
TEST(BulkPasteApply, MergeKeepsIdPlaceAndSecrecyAndAppendsNewKeys) {
  const std::vector<Variable> existing = {var("1", "HOST", "a", true), var("2", "port", "80"), var("3", "", "orphan"),
                                          var("4", "Port", "8080", false, false)};
  const std::vector<Variable> pasted = {var("p1", "host", "b"), var("p2", "token", "t", true),
                                        var("p3", "PORT", "9090")};
  const std::vector<Variable> merged = applyBulkPaste(existing, pasted, PasteMode::Merge);
  const std::vector<Variable> expected = {
      var("1", "host", "b", true),  // old id, new spelling and value, still secret
      var("4", "PORT", "9090"),     // the later duplicate won at the earlier place, then took the paste
      var("p2", "token", "t", true),
  };
  EXPECT_EQ(merged, expected);
}

// Secrecy is kept when either side has it, so a secret paste turns a plain existing variable
// secret.
TEST(BulkPasteApply, APastedSecretMakesAnExistingVariableSecret) {
  const std::vector<Variable> merged =
      applyBulkPaste({var("1", "auth", "x")}, {var("p", "Auth", "Bearer y", true)}, PasteMode::Merge);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0], var("1", "Auth", "Bearer y", true));
}

// Rows whose key and value are both blank after trimming are dropped from both inputs. Replace
// keeps only the paste, and Merge puts the remaining existing rows before the new keys.
TEST(BulkPasteApply, ReplaceTakesThePasteAndBothModesDropEmptyRows) {
  const std::vector<Variable> existing = {var("1", "a", "1"), var("2", " ", " ")};
  const std::vector<Variable> pasted = {var("p1", "b", "2"), var("p2", "", "")};
  EXPECT_EQ(applyBulkPaste(existing, pasted, PasteMode::Replace), std::vector<Variable>{var("p1", "b", "2")});
  EXPECT_EQ(applyBulkPaste(existing, pasted, PasteMode::Merge),
            (std::vector<Variable>{var("1", "a", "1"), var("p1", "b", "2")}));
}

}  // namespace
}  // namespace vexlo::core::environments
