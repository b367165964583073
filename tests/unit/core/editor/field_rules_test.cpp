// The timeout field's messages, cURL paste detection and when Beautify is offered, by tables.
#include <gtest/gtest.h>

#include "core/editor/field_rules.h"

namespace vexlo::core::editor {
namespace {

// The table expects two outcomes: a positive whole number, or a TimeoutError whose message says
// which check refused the text (blank after trimming, not a whole number, below 1 ms). "1e3" and
// "2.0" pass because their value is whole. "1e400" and the twenty-digit number are refused with
// the not-whole message, not with a message of their own.
TEST(TimeoutText, ValidTextsGiveTheNumberAndOthersTheirMessage) {
  struct Case {
    const char* text;
    // The expected timeout also picks the branch below: a positive value means the text is
    // accepted, and zero means a message is expected.
    std::int64_t timeout;  // 0 when refused
    const char* message;
  };
  const Case cases[] = {
      {"30000", 30000, ""},
      {"  250 ", 250, ""},
      {"1", 1, ""},
      {"1e3", 1000, ""},
      {"2.0", 2, ""},
      {"", 0, "Enter a timeout in milliseconds"},
      {"   ", 0, "Enter a timeout in milliseconds"},
      {"1.5", 0, "Use a whole number of milliseconds"},
      {"abc", 0, "Use a whole number of milliseconds"},
      {"12ms", 0, "Use a whole number of milliseconds"},
      {"1e400", 0, "Use a whole number of milliseconds"},
      {"99999999999999999999", 0, "Use a whole number of milliseconds"},
      {"0", 0, "Timeout must be at least 1 ms"},
      {"-5", 0, "Timeout must be at least 1 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parseTimeoutText(c.text);
    // No accepted case is zero or negative, so the sign alone tells which alternative the variant
    // must hold.
    if (c.timeout > 0) {
      // ASSERT ends the test before std::get, which would throw std::bad_variant_access if the
      // variant held the error instead.
      ASSERT_TRUE(std::holds_alternative<std::int64_t>(parsed));
      EXPECT_EQ(std::get<std::int64_t>(parsed), c.timeout);
    } else {
      ASSERT_TRUE(std::holds_alternative<TimeoutError>(parsed));
      EXPECT_EQ(std::get<TimeoutError>(parsed).message, c.message);
    }
  }
}

// The cases expect a match when any line starts with the word curl after leading spaces, in any
// letter case, "curl.exe" included. A line may also start with a prompt marker ($, %, > or #) with
// curl close after it. The two "#" rows set the limit: 24 characters between the marker and curl
// pass, 25 do not.
TEST(CurlPaste, CommandsAreRecognisedAndOtherTextIsNot) {
  struct Case {
    const char* text;
    bool curl;
  };
  const Case cases[] = {
      {"curl https://api.example.com", true},
      {"  CURL -X POST https://x.io", true},
      {"curl", true},
      {"curl.exe -H 'a: b' https://x.io", true},
      {"notes\ncurl -s https://x.io", true},  // a later line starts with curl
      {"$ curl https://x.io", true},
      {"user@host:~/src$ curl https://x.io", false},  // the prompt marker is not at the line start
      {"% curl https://x.io", true},
      {"> curl https://x.io", true},
      {"# 12345678901234567890123 curl x", false},  // 25 characters between the marker and curl
      {"# 1234567890123456789012 curl x", true},    // 24
      {"$ xcurl https://x.io", false},              // not the word curl
      {"https://api.example.com/curl", false},
      {"curly braces", false},
      {"", false},
      {"   ", false},
      {"see: curl https://x.io", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(looksLikeCurlPaste(c.text), c.curl);
  }
}

// Only the raw mode is offered. With the json language any text that is not blank is offered, "not
// json" included. With other languages, " [1,2]" and "{}" after a UTF-8 byte order mark are
// offered, but "hello" is not.
TEST(Beautify, OfferedForRawJsonOrTextThatLooksLikeJson) {
  struct Case {
    const char* mode;
    const char* language;
    const char* raw;
    bool offered;
  };
  const Case cases[] = {
      {"raw", "json", "{\"a\":1}", true}, {"raw", "json", "not json", true},      {"raw", "json", "  \n", false},
      {"raw", "text", " [1,2]", true},    {"raw", "xml", "\xEF\xBB\xBF{}", true}, {"raw", "text", "hello", false},
      {"none", "json", "{}", false},      {"form-data", "json", "{}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.language + "/" + c.raw);
    EXPECT_EQ(canBeautify(c.mode, c.language, c.raw), c.offered);
  }
}

}  // namespace
}  // namespace vexlo::core::editor
