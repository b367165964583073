// The shared text rules: UTF-8 validation and lossy decoding, the two white-space sets, ASCII case,
// Base64.
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/text/ascii.h"
#include "core/text/base64.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace vexlo::core::text {
namespace {

// One row of the UTF-8 table: the input bytes, whether they must validate, and the lossy result,
// in which each rejected piece becomes EF BF BD, the UTF-8 form of U+FFFD.
struct Utf8Case {
  std::string bytes;
  bool valid;
  std::string lossy;  // decodeUtf8Lossy
};

TEST(Base64, EncodesLikeTheStandardAtEveryLength) {
  // RFC 4648's vectors cover every padding; the rest are bytes of every value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"}};
  // The expected text is streamed as the failure message, so a failing row shows which padding
  // case broke.
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(encodeBase64(bytes), expected) << expected;
  std::string all;
  // Multiplying by 7, which is odd, reaches all 256 byte values in every run of 256 steps. For
  // example, i = 37 gives 259, which wraps to 3. The 769 bytes leave a remainder of 1 mod 3, so
  // the output ends in "==" padding.
  for (int i = 0; i < 256 * 3 + 1; ++i) all.push_back(static_cast<char>(i * 7));
  // Qt's own toBase64 is the reference. The QByteArray is built with an explicit size, so zero
  // bytes in the input are kept.
  EXPECT_EQ(encodeBase64(all), QByteArray(all.data(), static_cast<qsizetype>(all.size())).toBase64().toStdString());
}

TEST(Utf8, ValidationAgreesWhateverTheSplit) {
  // The lossy column shows two replacement rules. A sequence that can never be valid gets one
  // U+FFFD per byte: three for the surrogate and two for the overlong form. A valid prefix that is
  // cut short gets a single one.
  const std::vector<Utf8Case> cases = {
      {"", true, ""},
      {"plain ascii, more than eight bytes", true, "plain ascii, more than eight bytes"},
      {"12345678\xC3\xA9", true, "12345678\xC3\xA9"},
      {"12345678\xC3", false, "12345678\xEF\xBF\xBD"},
      {"abcdefgh\x80ijklmnop", false, "abcdefgh\xEF\xBF\xBDijklmnop"},
      {"\xF0\x9F\x98\x80 emoji", true, "\xF0\x9F\x98\x80 emoji"},
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is not UTF-8
      {"\xE2\x82x", false, "\xEF\xBF\xBDx"},                            // truncated sequence, one U+FFFD
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(decodeUtf8Lossy(c.bytes), c.lossy) << c.bytes;
    // Every split point from 0 to size, both ends included, is tried, so one chunk may be empty.
    // The validator must carry a partial sequence across feed calls. For example, splitting
    // "12345678\xC3\xA9" at 9 leaves C3 alone in the first chunk.
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
      Utf8StreamValidator validator;
      validator.feed(std::string_view(c.bytes).substr(0, split));
      validator.feed(std::string_view(c.bytes).substr(split));
      // valid() is read after the last feed. For "12345678\xC3" it must be false at every split,
      // so a sequence still open at the end counts as invalid.
      EXPECT_EQ(validator.valid(), c.valid) << c.bytes << " split at " << split;
    }
  }
}

TEST(Utf8, LossyDecodingStopsAfterTheCharacterLimit) {
  // The limit counts characters, not bytes: 'a', the two-byte é and the U+FFFD for FF make three,
  // so 'z' is dropped.
  EXPECT_EQ(decodeUtf8Lossy("a\xC3\xA9\xFFz", 3), "a\xC3\xA9\xEF\xBF\xBD");
  EXPECT_EQ(decodeUtf8Lossy(std::string(10, 'x'), 4), "xxxx");
}

TEST(Utf8, CodePointsRoundTripAndBrokenSequencesBecomeOneReplacementEach) {
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xF0\x9F\x98\x80"), std::u32string(U"a\u00E9\U0001F600"));
  // E2 82 is a three-byte start cut short by 'x' and yields one U+FFFD; the lone FF yields a
  // second.
  EXPECT_EQ(decodeUtf8("\xE2\x82x\xFF"), std::u32string(U"\uFFFDx\uFFFD"));
  EXPECT_EQ(encodeUtf8(U"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(toValidUtf8("ok"), "ok");
  // Valid input comes back unchanged; only the FF byte is replaced.
  EXPECT_EQ(toValidUtf8("x-\xFF"), "x-\xEF\xBF\xBD");
}

// The two sets differ on purpose: U+0085 is Unicode white space but not JavaScript's, the
// byte-order mark is JavaScript's but not Unicode's.
TEST(WhiteSpace, EachSetTrimsItsOwnCharacters) {
  struct Case {
    std::string text, unicode, js;
  };
  const std::vector<Case> cases = {
      {"\t\u00a0 host \u3000\n", "host", "host"},
      {"\u2003", "", ""},
      {"\u0085name\u0085", "name", "\u0085name\u0085"},
      {"\ufeffname\ufeff", "\ufeffname\ufeff", "name"},
      {" a b ", "a b", "a b"},
      {" \xFF ", "\xFF", "\xFF"},  // a broken byte is never white space
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Trimming works only at the two ends: " a b " keeps its inner space.
    EXPECT_EQ(trimUnicodeWhiteSpace(c.text), c.unicode) << c.text;
    EXPECT_EQ(trimJsWhiteSpace(c.text), c.js) << c.text;
  }
  // The single-character checks agree with the trims: NBSP is blank by the Unicode set, and U+0085
  // is not blank by the JavaScript set.
  EXPECT_TRUE(isUnicodeBlank("\u00a0"));
  EXPECT_FALSE(isJsBlank("\u0085"));
}

TEST(Ascii, CaseRulesTouchOnlyAsciiLetters) {
  // The bytes C3 89 of É are left as they are; only ASCII letters change case.
  EXPECT_EQ(asciiLower("Content-TYPE \xC3\x89"), "content-type \xC3\x89");
  EXPECT_EQ(asciiUpper("get\xC3\xA9"), "GET\xC3\xA9");
  // Percent escapes match when their hex digits differ only in case.
  EXPECT_TRUE(equalsIgnoringAsciiCase("%2E%2e", "%2e%2E"));
  // É and é differ only outside ASCII, so they do not compare equal.
  EXPECT_FALSE(equalsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));
  // A matching prefix is not enough: strings of different length never compare equal.
  EXPECT_FALSE(equalsIgnoringAsciiCase("ab", "abc"));
}

}  // namespace
}  // namespace vexlo::core::text
