// The text-or-Base64 decision and its helpers, including UTF-8 validation across split pieces.
#include <gtest/gtest.h>

#include "host/http/body_encoding.h"

namespace vexlo::host::http {
namespace {

// One UTF-8 sample: its raw bytes, whether strict validation accepts them, and the exact output
// expected from lossy decoding. In that output, rejected bytes are replaced by U+FFFD sequences.
struct Utf8Case {
  std::string bytes;
  bool valid;
  std::string lossy;  // decodeUtf8Lossy
};

TEST(Utf8, ValidationAgreesWhateverTheSplit) {
  const std::vector<Utf8Case> cases = {
      {"", true, ""},
      {"plain ascii, more than eight bytes", true, "plain ascii, more than eight bytes"},
      {"12345678\xC3\xA9", true, "12345678\xC3\xA9"},
      {"12345678\xC3", false, "12345678\xEF\xBF\xBD"},
      {"abcdefgh\x80ijklmnop", false, "abcdefgh\xEF\xBF\xBDijklmnop"},
      {"\xF0\x9F\x98\x80 emoji", true, "\xF0\x9F\x98\x80 emoji"},
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is not UTF-8
      {"\xE2\x82x", false, "\xEF\xBF\xBDx"},                               // truncated sequence, one U+FFFD
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                     // overlong
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(decodeUtf8Lossy(c.bytes), c.lossy) << c.bytes;
    // Every split point from 0 to the full size is tried, so each multibyte sequence is also cut
    // between its own bytes. For example, the four-byte lead of the emoji case is cut after one,
    // two and three bytes. The validator must carry a partial sequence across feed calls and still
    // agree with isValidUtf8.
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
      Utf8StreamValidator validator;
      validator.feed(std::string_view(c.bytes).substr(0, split));
      validator.feed(std::string_view(c.bytes).substr(split));
      EXPECT_EQ(validator.valid(), c.valid) << c.bytes << " split at " << split;
    }
  }
}

// The limit counts decoded characters, not bytes. In the first call, the two-byte sequence is the
// second character and the replacement for the bad byte is the third, so the final "z" is dropped.
TEST(Utf8, LossyDecodingStopsAfterTheCharacterLimit) {
  EXPECT_EQ(decodeUtf8Lossy("a\xC3\xA9\xFFz", 3), "a\xC3\xA9\xEF\xBF\xBD");
  EXPECT_EQ(decodeUtf8Lossy(std::string(10, 'x'), 4), "xxxx");
}

// A content type that marks text yields utf8 even for invalid bytes, which are then decoded
// lossily. The matching ignores case and parameters. Without a marker, bytes that are valid UTF-8
// (including empty ones) stay text. Only invalid bytes with a non-text type or no type fall back
// to Base64.
TEST(BodyEncodingDecision, MarkersThenUtf8ThenBase64) {
  struct Case { std::string bytes, contentType, body, encoding; };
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
    // The result carries the body string together with its encoding label.
    const EncodedBody encoded = decideBodyEncoding(c.bytes, c.contentType);
    EXPECT_EQ(encoded.body, c.body) << c.contentType;
    EXPECT_EQ(encoded.bodyEncoding, c.encoding) << c.contentType;
  }
}

}  // namespace
}  // namespace vexlo::host::http
