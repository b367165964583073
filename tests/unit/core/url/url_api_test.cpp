// The URL module's behaviour the application depends on: placeholders, normalisation, queries.
#include <gtest/gtest.h>

#include "core/url/percent_encoding.h"
#include "core/url/url.h"

namespace {

using vexlo::core::url::parse;

// One normalisation case: the input is parsed and its href compared with the expected text, or
// parsing must fail when href is null.
struct NormalisationCase {
  const char* input;
  const char* href;  // nullptr: must fail
};

class UrlNormalisation : public ::testing::TestWithParam<NormalisationCase> {};

TEST_P(UrlNormalisation, SerialisesAsExpected) {
  const NormalisationCase& c = GetParam();
  auto url = parse(c.input);
  // For an expected failure, the message prints the href of a parse that wrongly succeeded.
  if (!c.href) {
    EXPECT_FALSE(url) << c.input << " parsed as " << (url ? url->href() : "");
    return;
  }
  // On an unexpected failure, the message shows the parser's error text.
  ASSERT_TRUE(url) << c.input << ": " << url.error();
  EXPECT_EQ(url->href(), c.href);
}

// The cases cover a {{host}} placeholder kept verbatim and spaces percent-encoded in path, query
// and fragment. Scheme and host are lowercased, default ports 80 and 443 are dropped while 8443 is
// kept, and dot segments are resolved (/a/./b/../c becomes /a/c). An IPv6 literal, a non-ASCII
// host written in its xn-- form and a custom scheme also appear. Port 65536, a space in the host,
// a relative path with no base and empty input must fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlNormalisation,
    ::testing::Values(NormalisationCase{"https://{{host}}/x", "https://{{host}}/x"},
                      NormalisationCase{"http://example.com/a b?c d#e f", "http://example.com/a%20b?c%20d#e%20f"},
                      NormalisationCase{"HTTP://EXAMPLE.com:80", "http://example.com/"},
                      NormalisationCase{"https://example.com:443/x", "https://example.com/x"},
                      NormalisationCase{"https://example.com:8443", "https://example.com:8443/"},
                      NormalisationCase{"http://127.0.0.1:8080/a/./b/../c", "http://127.0.0.1:8080/a/c"},
                      NormalisationCase{"http://[::1]:3000/", "http://[::1]:3000/"},
                      NormalisationCase{"http://bücher.example/", "http://xn--bcher-kva.example/"},
                      NormalisationCase{"zantro-api://invite?token=abc", "zantro-api://invite?token=abc"},
                      NormalisationCase{"http://example.com:65536/", nullptr},
                      NormalisationCase{"http://exa mple.com/", nullptr}, NormalisationCase{"/relative/only", nullptr},
                      NormalisationCase{"", nullptr}));

// The query is read as form data: %2B decodes to "+" and a literal "+" to a space, so "a%2Bb"
// gives "a+b" and "1+2" gives "1 2".
TEST(UrlComponents, DeepLinkHasAnOpaqueHostAndReadableQuery) {
  auto url = parse("zantro-api://invite?token=a%2Bb&x=1+2");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->hostKind, vexlo::core::url::HostKind::Opaque);
  EXPECT_EQ(url->hostname(), "invite");
  const std::vector<vexlo::core::url::QueryPair> expected = {{"token", "a+b"}, {"x", "1 2"}};
  EXPECT_EQ(url->queryPairs(), expected);
}

TEST(UrlComponents, PlaceholderHostIsKeptAsADomain) {
  auto url = parse("https://{{host}}/x");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->hostKind, vexlo::core::url::HostKind::Domain);
  EXPECT_EQ(url->hostname(), "{{host}}");
  EXPECT_EQ(url->pathname(), "/x");
}

// setQueryPairs replaces the old query but keeps the fragment. Spaces become "+", "&" and "~" are
// percent-encoded, and "é" becomes its UTF-8 bytes %C3%A9. An empty list removes the "?" entirely.
TEST(UrlComponents, SetQueryPairsSerialisesAsAForm) {
  auto url = parse("http://h/p?old=1#frag");
  ASSERT_TRUE(url);
  url->setQueryPairs({{"a b", "c&d"}, {"é", "*-._~"}});
  EXPECT_EQ(url->href(), "http://h/p?a+b=c%26d&%C3%A9=*-._%7E#frag");
  url->setQueryPairs({});
  EXPECT_EQ(url->href(), "http://h/p#frag");
}

// Only letters, digits and *-._ are kept as they are; space becomes "+", and every other byte,
// including ~ ' ( ) + / and multibyte UTF-8, is percent-encoded in uppercase hex. Empty names and
// values still serialise with their "=".
TEST(FormUrlencoded, SerialiserKeepsOnlyTheUnreservedSet) {
  EXPECT_EQ(vexlo::core::url::serializeFormUrlencoded({{"a b", "c&d"}}), "a+b=c%26d");
  EXPECT_EQ(vexlo::core::url::formUrlencode("AZaz09*-._ !~'()+/\xC3\xA9"), "AZaz09*-._+%21%7E%27%28%29%2B%2F%C3%A9");
  EXPECT_EQ(vexlo::core::url::serializeFormUrlencoded({}), "");
  EXPECT_EQ(vexlo::core::url::serializeFormUrlencoded({{"", ""}, {"x", ""}}), "=&x=");
}

// Empty sequences such as "&&" are skipped, and a name without "=" gets an empty value. Only the
// first "=" splits, so "%zz==x" yields the value "=x". The invalid escape "%zz" is left as
// written.
TEST(FormUrlencoded, ParserDecodesPlusAndPercentAndSkipsEmptySequences) {
  const std::vector<vexlo::core::url::QueryPair> expected = {{"a b", "c&d"}, {"e", ""}, {"%zz", "=x"}};
  EXPECT_EQ(vexlo::core::url::parseFormUrlencoded("a+b=c%26d&&e&%zz==x"), expected);
}

}  // namespace
