// The sidebar's "Copy": the stored request as a cURL command line with its own quoting rule.
#include "interop/snippets/copy_curl.h"
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

TEST(CopyCurl, RendersTheStoredRequest) {
  struct Case {
    const char* name;
    const char* request;
    const char* expected;
  };
  // The URL is used as stored, so queryParams rows and query API keys add nothing. Disabled
  // headers and headers with an empty key are dropped. An own bearer follows the headers as an
  // Authorization header, and an empty one adds nothing. An empty value is sent as 'X-Empty;'. The
  // urlencoded mode ignores raw and skips disabled rows. A file row with a filePath becomes
  // "key=@path", and without one it is sent as "key=value".
  const Case cases[] = {
      {"an empty URL", R"({"method":"GET","url":""})", "curl \\\n  https://"},
      {"headers, own bearer and a raw body",
       R"({"method":"POST","url":"https://api.example.com/users?q=1&x=%20",
          "queryParams":[{"key":"other","value":"row","enabled":true}],
          "headers":[{"key":"Content-Type","value":"application/json","enabled":true},
                     {"key":"X-Off","value":"1","enabled":false},{"key":"","value":"no key","enabled":true}],
          "auth":{"type":"bearer","bearerToken":"tok"},
          "body":{"mode":"raw","raw":"{\"name\":\"it's\"}"}})",
       "curl \\\n  -X \\\n  POST \\\n  https://api.example.com/users?q=1&x=%20 \\\n  -H \\\n"
       "  'Content-Type: application/json' \\\n  -H \\\n  'Authorization: Bearer tok' \\\n  --data-raw \\\n"
       "  '{\"name\":\"it'\\''s\"}'"},
      {"inherit adds nothing, placeholders are quoted",
       R"({"method":"GET","url":"{{baseUrl}}/x","auth":{"type":"inherit"}})", "curl \\\n  '{{baseUrl}}/x'"},
      {"an empty bearer adds nothing",
       R"({"method":"GET","url":"https://x.test/","auth":{"type":"bearer","bearerToken":""}})",
       "curl \\\n  https://x.test/"},
      {"basic",
       R"({"method":"GET","url":"https://x.test/","auth":{"type":"basic","basicUsername":"ada","basicPassword":"p w"}})",
       "curl \\\n  https://x.test/ \\\n  -u \\\n  'ada:p w'"},
      {"an API key in the query is already in the URL",
       R"({"method":"GET","url":"https://x.test/?k=v","auth":{"type":"apikey","apiKeyName":"k","apiKeyValue":"v","apiKeyIn":"query"}})",
       "curl \\\n  https://x.test/?k=v"},
      {"an API key header, and an empty header sent as empty",
       R"({"method":"DELETE","url":"https://x.test/","headers":[{"key":"X-Empty","value":"","enabled":true}],
          "auth":{"type":"apikey","apiKeyName":"X-Key","apiKeyValue":"v"}})",
       "curl \\\n  -X \\\n  DELETE \\\n  https://x.test/ \\\n  -H \\\n  'X-Empty;' \\\n  -H \\\n  'X-Key: v'"},
      {"urlencoded rows",
       R"({"method":"POST","url":"https://x.test/","body":{"mode":"urlencoded","raw":"ignored","urlencoded":[
          {"key":"a","value":"1","enabled":true},{"key":"b","value":"x y","enabled":true},{"key":"c","value":"3","enabled":false}]}})",
       "curl \\\n  -X \\\n  POST \\\n  https://x.test/ \\\n  --data-urlencode \\\n  a=1 \\\n  --data-urlencode \\\n"
       "  'b=x y'"},
      {"form rows",
       R"({"method":"POST","url":"https://x.test/","body":{"mode":"form-data","formData":[
          {"key":"name","value":"Ada","type":"text","enabled":true},
          {"key":"doc","value":"a b.txt","type":"file","filePath":"/tmp/a b.txt","enabled":true},
          {"key":"nopath","value":"shown","type":"file","enabled":true}]}})",
       "curl \\\n  -X \\\n  POST \\\n  https://x.test/ \\\n  -F \\\n  name=Ada \\\n  -F \\\n  'doc=@/tmp/a b.txt' \\\n"
       "  -F \\\n  nopath=shown"},
  };
  for (const Case& c : cases) {
    // The case name is attached to any failure, since the rows share one loop.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(interop::snippets::copyAsCurl(requestFrom(c.request)), c.expected);
  }
}

TEST(CopyCurl, QuotingRule) {
  // None of these characters forces quoting, so the string comes back bare.
  EXPECT_EQ(interop::snippets::copyQuote("a-Z_0.9/:?&=%+"), "a-Z_0.9/:?&=%+");
  // An empty argument still needs a visible pair of quotes to survive as one word.
  EXPECT_EQ(interop::snippets::copyQuote(""), "''");
  EXPECT_EQ(interop::snippets::copyQuote("a b"), "'a b'");
  // A single quote cannot appear inside single quotes, so the literal is closed, an escaped quote
  // is added, and the literal is reopened: it's becomes 'it'\''s'.
  EXPECT_EQ(interop::snippets::copyQuote("it's"), "'it'\\''s'");
  // Quoting '$' keeps the shell from expanding the variable when the command is pasted.
  EXPECT_EQ(interop::snippets::copyQuote("$HOME"), "'$HOME'");
}

}  // namespace
}  // namespace vexlo::test
