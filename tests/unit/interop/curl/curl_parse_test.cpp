// cURL parsing: the words of a pasted command line, its options, and every refusal with its hint.
#include <gtest/gtest.h>

#include "interop/curl/curl_parse.h"

namespace vexlo::interop::curl {
namespace {

ParsedCurl parsedOrFail(const std::string& text) {
  const ParseResult result = parseCurl(text);
  EXPECT_TRUE(result) << text << ": " << (result ? "" : result.error().message);
  return result ? result.value() : ParsedCurl{};
}

ParsedCurl get(std::string url, std::vector<std::string> warnings = {}) {
  ParsedCurl p;
  p.method = "GET";
  p.url = std::move(url);
  p.warnings = std::move(warnings);
  return p;
}

TEST(CurlParse, Commands) {
  struct Case {
    const char* what;
    std::string text;
    ParsedCurl expected;
  };
  const auto with = [](ParsedCurl p, auto&& change) {
    change(p);
    return p;
  };
  const std::vector<Case> cases{
      {"JSON post", R"(curl -X POST https://h.test/users -H 'Content-Type: application/json' -d '{"a":1}')",
       with(get("https://h.test/users"),
            [](ParsedCurl& p) {
              p.method = "POST";
              p.headers = {{"Content-Type", "application/json"}};
              p.bodyText = R"({"a":1})";
            })},
      {"-G with --data-urlencode and -d", "curl https://h.test/search -G --data-urlencode 'q=a b' -d page=2",
       get("https://h.test/search?q=a%20b&page=2")},
      {"-G keeps the existing query and the fragment last", "curl -G 'https://h.test/s?x=1#top' -d a=1",
       get("https://h.test/s?x=1&a=1#top")},
      {"-I wins over -X", "curl -X POST -I https://h.test -d a=1",
       with(get("https://h.test"),
            [](ParsedCurl& p) {
              p.method = "HEAD";
              p.bodyText = "a=1";
            })},
      {"-X in lower case", "curl -X delete https://h.test/1",
       with(get("https://h.test/1"), [](ParsedCurl& p) { p.method = "DELETE"; })},
      {"data parts joined, --data-urlencode without a name is data",
       "curl https://h.test -d a=1 --data-binary 'b=2' --data-urlencode 'plain text' --data-urlencode '=x' "
       "--data-urlencode 'n=v w'",
       with(get("https://h.test"),
            [](ParsedCurl& p) {
              p.method = "POST";
              p.bodyText = "a=1&b=2&plain text&=x";
              p.urlencodedPairs = {{"n", "v w"}};
            })},
      {"--data-raw never reads a file", "curl https://h.test --data-raw '@handle hello'",
       with(get("https://h.test"),
            [](ParsedCurl& p) {
              p.method = "POST";
              p.bodyText = "@handle hello";
            })},
      {"form parts",
       "curl https://h.test/up -F 'doc=@/tmp/a b.png;type=image/png' -F 'note=hi;type=text/plain' "
       "--form-string 'at=@literal' --form 'e='",
       with(get("https://h.test/up"),
            [](ParsedCurl& p) {
              p.method = "POST";
              p.form = {
                  {"doc", "/tmp/a b.png", true}, {"note", "hi", false}, {"at", "@literal", false}, {"e", "", false}};
            })},
      {"headers from -A, -b and -e in command order",
       "curl -A 'Agent/1' https://h.test -H 'X-One:  1 ' -b 'a=b' --referer https://from.test/ -H 'X-Two:'",
       with(get("https://h.test"),
            [](ParsedCurl& p) {
              p.headers = {{"User-Agent", "Agent/1"},
                           {"X-One", "1"},
                           {"Cookie", "a=b"},
                           {"Referer", "https://from.test/"},
                           {"X-Two", ""}};
            })},
      {"user, insecure, --url and known silent flags",
       "curl -s -S -L -v --compressed -k -u 'alice:pa:ss' --url https://h.test/a",
       with(get("https://h.test/a"),
            [](ParsedCurl& p) {
              p.user = "alice:pa:ss";
              p.insecure = true;
            })},
      {"ignored value options and unknown flags warn in order",
       "curl -o out.json https://h.test --max-time 5 -w '%{http_code}' --retry 3 -x http://proxy.test:8080",
       get("https://h.test",
           {"Ignored -o (not needed to rebuild the request).",
            "Ignored --max-time (not needed to rebuild the request).",
            "Ignored -w (not needed to rebuild the request).", "Ignored unknown flag --retry.",
            "Skipped unexpected token \u201c3\u201d.", "Ignored -x (not needed to rebuild the request)."})},
      {"an unknown flag takes no value", "curl --trace-ascii https://h.test",
       get("https://h.test", {"Ignored unknown flag --trace-ascii."})},
      {"a later URL replaces an earlier one", "curl https://a.test http://b.test/x", get("http://b.test/x")},
      {"the first plain word is the URL while there is none", "curl api/v1 https://h.test/x extra",
       get("https://h.test/x", {"Skipped unexpected token \u201cextra\u201d."})},
      {"-- ends the options", "curl -H 'A: b' -- -ignored https://h.test/x -d a",
       with(get("https://h.test/x"),
            [](ParsedCurl& p) {
              p.headers = {{"A", "b"}};
            })},
      {"a value that looks like a URL still belongs to its option", "curl -e h.test/from https://h.test",
       with(get("https://h.test"),
            [](ParsedCurl& p) {
              p.headers = {{"Referer", "h.test/from"}};
            })},
      {"long words in warnings are cut to 39 characters",
       "curl https://h.test/a abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz \u00e9\u00e9\u00e9",
       get("https://h.test/a", {"Skipped unexpected token \u201cabcdefghijklmnopqrstuvwxyzabcdefghijklm\u2026\u201d.",
                                "Skipped unexpected token \u201c\u00e9\u00e9\u00e9\u201d."})},
      {"a plain URL", "https://h.test/plain?x=1", get("https://h.test/plain?x=1")},
      {"a plain host without scheme", "localhost:3000/health",
       get("https://localhost:3000/health", {"Added https:// because the URL had no scheme."})},
      {"localhost gets https", "curl localhost:3000/health",
       get("https://localhost:3000/health", {"Added https:// because the URL had no scheme."})},
      {"host and port are no scheme", "curl api.host.test:8443/v2",
       get("https://api.host.test:8443/v2", {"Added https:// because the URL had no scheme."})},
      {"scheme-relative URL", "curl //h.test/x", get("https://h.test/x")},
      {"placeholders in the host", "curl 'https://{{host}}/x'", get("https://{{host}}/x")},
      {"a Windows prompt ends at its first '>'", "C:\\x>curl https://h.test/api -H \"X: a>b\"",
       with(get("https://h.test/api"),
            [](ParsedCurl& p) {
              p.headers = {{"X", "a>b"}};
            })},
      {"an empty quoted word is dropped", "curl '' https://h.test", get("https://h.test")},
  };
  for (const Case& c : cases) EXPECT_EQ(parsedOrFail(c.text), c.expected) << c.what;
}

// Pastes that differ only in shell, prompt, line breaks or quoting read as the same command.
TEST(CurlParse, EquivalentSpellings) {
  const std::string canonical = R"(curl -X POST https://h.test/api -H "Accept: application/json" -d "a=1")";
  const std::vector<std::pair<const char*, std::string>> variants{
      {"Windows ^ continuations and a C:\\ prompt",
       "C:\\Users\\x>curl -X POST https://h.test/api ^\r\n  -H \"Accept: application/json\" ^\r\n  -d \"a=1\""},
      {"a drive root prompt", "C:\\>curl -X POST https://h.test/api -H \"Accept: application/json\" -d a=1"},
      {"PowerShell path prompt",
       "PS C:\\Users\\x> curl -X POST https://h.test/api -H 'Accept: application/json' -d a=1"},
      {"another drive, space after the prompt",
       "D:\\work> curl -X POST https://h.test/api -H \"Accept: application/json\" -d a=1"},
      {"POSIX continuations with trailing spaces",
       "curl -X POST https://h.test/api \\  \n -H 'Accept: application/json' \\\n -d 'a=1'"},
      {"shell prompt", "user@box:~/src$ curl -X POST https://h.test/api -H 'Accept: application/json' -d a=1"},
      {"root prompt", "# curl -X POST https://h.test/api -H 'Accept: application/json' -d a=1"},
      {"PowerShell prompt", "PS> curl.exe -X POST https://h.test/api -H 'Accept: application/json' -d a=1"},
      {"byte-order mark, path to curl",
       "\xEF\xBB\xBF  /usr/bin/curl -X POST https://h.test/api -H 'Accept: application/json' -d a=1\n"},
      {"glued short options", "curl -XPOST https://h.test/api -H'Accept: application/json' -da=1"},
      {"long options with =",
       "CURL --request=POST --url=https://h.test/api --header='Accept: application/json' --data=a=1"},
      {"escaped characters", R"(curl -X POST https://h.test/api -H Accept:\ application/json -d "a\=1")"},
  };
  const ParsedCurl expected = parsedOrFail(canonical);
  for (const auto& [what, text] : variants) EXPECT_EQ(parsedOrFail(text), expected) << what;
  // A "# curl" later on a line that starts with curl is part of the command, not a prompt.
  EXPECT_EQ(parsedOrFail("curl https://h.test/a '# curl'").url, "https://h.test/a");
}

TEST(CurlParse, Refusals) {
  struct Case {
    const char* what;
    std::string text;
    CurlError error;
  };
  const std::string example = "https://api.example.com/v1/users";
  const std::vector<Case> cases{
      {"empty",
       "",
       {"Paste a cURL command to import.", "Starts with curl, or paste a full URL like " + example + ".", {}}},
      {"blank after a prompt",
       " PS>  \r\n",
       {"Paste a cURL command to import.", "Starts with curl, or paste a full URL like " + example + ".", {}}},
      {"unclosed single quote",
       "curl 'https://h.test' -H 'A: b",
       {"Unclosed single quote in the cURL command.",
        "Add the missing ' or paste the command again from your browser.",
        {}}},
      {"unclosed double quote",
       R"(curl "https://h.test/\")",
       {"Unclosed double quote in the cURL command.",
        "Add the missing \" \u2014 Chrome\u2019s \u201cCopy as cURL\u201d should already be balanced.",
        {}}},
      {"not curl",
       "wget https://h.test",
       {"This doesn\u2019t look like a cURL command.",
        "Commands start with curl. You can also paste a single https:// URL.",
        {}}},
      {"binary garbage",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       {"This doesn\u2019t look like a cURL command.",
        "Commands start with curl. You can also paste a single https:// URL.",
        {}}},
      {"only curl", "curl", {"cURL is missing a URL.", "Example: curl " + example, {}}},
      {"only options",
       "curl -s -o out",
       {"cURL is missing a URL.", "Add a URL: curl " + example, {"Ignored -o (not needed to rebuild the request)."}}},
      {"last word -H",
       "curl https://h.test -H",
       {"Flag -H is missing a value.", "Example: curl -H VALUE " + example, {}}},
      {"value looks like an option",
       "curl https://h.test --data -X",
       {"Flag --data is missing a value.", "Example: curl --data VALUE " + example, {}}},
      {"a URL after -H is its value",
       "curl -H https://h.test/x",
       {"cURL is missing a URL.", "Add a URL: curl " + example, {}}},
      {"header without colon",
       "curl -H localhost https://h.test",
       {"Header is missing a name.", "Use -H \"Header-Name: value\".", {}}},
      {"header with colon first",
       "curl -H ': v' https://h.test",
       {"Header is missing a name.", "Use -H \"Header-Name: value\".", {}}},
      {"unknown method",
       "curl -X FETCH https://h.test",
       {"Unknown HTTP method \u201cFETCH\u201d.", "Use one of GET, POST, PUT, PATCH, DELETE, HEAD, OPTIONS.", {}}},
      {"file body",
       "curl https://h.test -d @body.json",
       {"File bodies (@path) can\u2019t be imported.", "Paste the payload inline after -d or --data-raw.", {}}},
      {"file body keeps earlier warnings",
       "curl --retry https://h.test --data-binary @x",
       {"File bodies (@path) can\u2019t be imported.",
        "Paste the payload inline after -d or --data-raw.",
        {"Ignored unknown flag --retry."}}},
      {"form field without name",
       "curl -F novalue https://h.test",
       {"A form field is missing a name.", "Use -F name=value or -F file=@/path/to/file.", {}}},
      {"form field with empty name",
       "curl -F =x https://h.test",
       {"A form field is missing a name.", "Use -F name=value or -F file=@/path/to/file.", {}}},
      {"ftp URL",
       "curl ftp://h.test/x",
       {"That URL isn\u2019t a valid HTTP address.", "Use http:// or https://, for example " + example + ".", {}}},
      {"scheme without host",
       "curl https://",
       {"That URL isn\u2019t a valid HTTP address.", "Use http:// or https://, for example " + example + ".", {}}},
      {"mailto",
       "curl mailto:a@h.test",
       {"That URL isn\u2019t a valid HTTP address.", "Use http:// or https://, for example " + example + ".", {}}},
      {"form and data",
       "curl -F a=1 -d b=2 https://h.test",
       {"This cURL mixes -F (multipart) and -d (data).", "Use one body style, then import again.", {}}},
      {"form and urlencoded data",
       "curl -F a=1 --data-urlencode b=2 https://h.test",
       {"This cURL mixes -F (multipart) and -d (data).", "Use one body style, then import again.", {}}},
  };
  for (const Case& c : cases) {
    const ParseResult result = parseCurl(c.text);
    ASSERT_FALSE(result) << c.what << " parsed as " << result.value().url;
    EXPECT_EQ(result.error(), c.error) << c.what << ": " << result.error().message << " / " << result.error().hint;
  }
}

TEST(CurlParse, LooksLikeUrl) {
  for (const char* yes : {"https://h.test", "HTTP://x", "localhost", "LOCALHOST:3000/x", "localhost?q", "api.h.test",
                          "h.test:8443/v2#x", "a_b-c.example.io/path", " h.test "})
    EXPECT_TRUE(looksLikeUrl(yes)) << yes;
  for (const char* no : {"", "curl", "h.t", "h.test:", "h.test:abc", "localhostx", "localhost:", "h.1test", ".test",
                         "https://h.test/a b", "-H", "h.test\\x", "192.168.0.1"})
    EXPECT_FALSE(looksLikeUrl(no)) << no;
}

}  // namespace
}  // namespace vexlo::interop::curl
