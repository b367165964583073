// The text-or-Base64 decision: content-type markers, then UTF-8 validity, then Base64.
#include <gtest/gtest.h>

#include "host/http/internal/body_encoding.h"

namespace vexlo::host::http {
namespace {

TEST(BodyEncodingDecision, MarkersThenUtf8ThenBase64) {
  struct Case {
    std::string bytes, contentType, body, encoding;
  };
  const std::vector<Case> cases = {
      {"\xFF", "Application/Problem+JSON; charset=utf-8", "\xEF\xBF\xBD", "utf8"},
      {"\xFF", "image/SVG", "\xEF\xBF\xBD", "utf8"},  // without "+xml", whose marker would decide it
      {"\xFF", "application/x-www-form-urlencoded", "\xEF\xBF\xBD", "utf8"},
      {std::string("\xFF\x00\x01", 3), "image/png", "/wAB", "base64"},
      {"ab", "image/png", "ab", "utf8"},  // valid UTF-8 is text whatever the type
      {"", "application/octet-stream", "", "utf8"},
      {"abcd", "", "abcd", "utf8"},
      {"\x89PNG", "", "iVBORw==", "base64"},
  };
  for (const Case& c : cases) {
    const EncodedBody encoded = decideBodyEncoding(c.bytes, c.contentType);
    EXPECT_EQ(encoded.body, c.body) << c.contentType;
    EXPECT_EQ(encoded.bodyEncoding, c.encoding) << c.contentType;
  }
}

}  // namespace
}  // namespace vexlo::host::http
