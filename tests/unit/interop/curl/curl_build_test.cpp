// cURL import building: templated and plain requests, authentication, proposed variables, body modes, names.
#include <gtest/gtest.h>

#include "interop/curl/curl_build.h"
#include "interop/curl/curl_parse.h"

namespace vexlo::interop::curl {
namespace {

CurlImport built(const std::string& text, bool templated = true) {
  const ParseResult parsed = parseCurl(text);
  EXPECT_TRUE(parsed) << text << ": " << (parsed ? "" : parsed.error().message);
  return parsed ? buildCurlImport(parsed.value(), templated) : CurlImport{};
}

struct Proposed {
  std::string key;
  std::string value;
  bool secret;
  bool operator==(const Proposed&) const = default;
};
std::vector<Proposed> proposed(const CurlImport& result) {
  std::vector<Proposed> out;
  for (const auto& v : result.variables) {
    EXPECT_TRUE(v.enabled) << v.key;
    out.push_back({v.key, v.value, v.secret});
  }
  return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;
template <class Rows>
Pairs pairsOf(const Rows& rows) {
  Pairs out;
  for (const auto& row : rows) out.emplace_back(row.key, row.value);
  return out;
}

TEST(CurlBuild, JsonPostIsIndentedRawJson) {
  const CurlImport result =
      built(R"(curl -X POST https://h.test/users -H 'Content-Type: application/json' -d '{"a":1,"b":[true,null]}')");
  const auto& r = result.request;
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.url, "{{baseUrl}}/users");
  EXPECT_EQ(r.name, "users");
  EXPECT_EQ(r.body.mode, "raw");
  EXPECT_EQ(r.body.rawLanguage, "json");
  EXPECT_EQ(r.body.raw, "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null\n  ]\n}");
  EXPECT_EQ(pairsOf(r.headers), (Pairs{{"Content-Type", "application/json"}, {"", ""}}));
  EXPECT_EQ(pairsOf(r.queryParams), (Pairs{{"", ""}}));
  EXPECT_EQ(r.auth.type, "none");
  EXPECT_EQ(r.settings, records::RequestSettings{});
  EXPECT_EQ(r.scripts, records::RequestScripts{});
  EXPECT_EQ(r.createdAt, r.updatedAt);
  EXPECT_EQ(result.environmentName, "h.test");
  EXPECT_EQ(proposed(result), (std::vector<Proposed>{{"baseUrl", "https://h.test", false}}));
  EXPECT_EQ(result.preview, (CurlPreview{"POST", "{{baseUrl}}/users", "users", 1, 0, "raw", "none", {}}));
}

TEST(CurlBuild, BasicCredentialsFromUserAreTemplated) {
  const CurlImport templated = built("curl -u alice:secret https://h.test");
  EXPECT_EQ(templated.request.auth.type, "basic");
  EXPECT_EQ(templated.request.auth.basicUsername, "{{username}}");
  EXPECT_EQ(templated.request.auth.basicPassword, "{{password}}");
  EXPECT_EQ(templated.request.url, "{{baseUrl}}");
  EXPECT_EQ(templated.request.name, "GET request");
  EXPECT_EQ(proposed(templated),
            (std::vector<Proposed>{
                {"baseUrl", "https://h.test", false}, {"username", "alice", false}, {"password", "secret", true}}));

  // Plain, as pasted into the URL field: the values stay in the request, the URL as typed.
  const CurlImport plain = built("curl -u alice:secret https://h.test", false);
  EXPECT_EQ(plain.request.auth.basicUsername, "alice");
  EXPECT_EQ(plain.request.auth.basicPassword, "secret");
  EXPECT_EQ(plain.request.url, "https://h.test");
  EXPECT_EQ(plain.request.name, "h.test");
  EXPECT_EQ(proposed(plain), proposed(templated));

  EXPECT_EQ(built("curl -u bob https://h.test").variables.at(2).value, "");  // no colon: empty password
}

TEST(CurlBuild, AuthorizationHeaders) {
  struct Case {
    const char* what;
    std::string text;
    records::RequestAuth auth;
    Pairs headers;                    // without the closing empty row
    std::vector<Proposed> variables;  // after baseUrl
    std::vector<std::string> warnings;
  };
  const auto auth = [](const char* type, auto&& fill) {
    records::RequestAuth a = records::authOfType(type);
    fill(a);
    return a;
  };
  const std::vector<Case> cases{
      {"bearer with X-Api-Key: the key stays a header",
       "curl https://h.test -H 'X-Api-Key: k1' -H 'authorization: bearer  abc.def '",
       auth("bearer", [](auto& a) { a.bearerToken = "{{token}}"; }),
       {{"X-Api-Key", "k1"}},
       {{"token", "abc.def", true}},
       {}},
      {"basic header decodes into username and password",
       "curl https://h.test -H 'Authorization: Basic YWxpY2U6czNjcjN0Og=='",
       auth("basic",
            [](auto& a) {
              a.basicUsername = "{{username}}";
              a.basicPassword = "{{password}}";
            }),
       {},
       {{"username", "alice", false}, {"password", "s3cr3t:", true}},
       {}},
      {"basic header that does not decode is kept first, with a warning",
       "curl https://h.test -H 'Accept: */*' -H 'Authorization: Basic not*base64'",
       records::authOfType("none"),
       {{"Authorization", "Basic not*base64"}, {"Accept", "*/*"}},
       {},
       {"Could not decode Basic Authorization; kept it as a header."}},
      {"basic header of bytes that are no text",
       "curl https://h.test -H 'Authorization: Basic //79'",
       records::authOfType("none"),
       {{"Authorization", "Basic //79"}},
       {},
       {"Could not decode Basic Authorization; kept it as a header."}},
      {"another scheme stays a header; -u then applies",
       "curl -u u:p https://h.test -H 'X-A: 1' -H 'Authorization: Digest x=1'",
       auth("basic",
            [](auto& a) {
              a.basicUsername = "{{username}}";
              a.basicPassword = "{{password}}";
            }),
       {{"Authorization", "Digest x=1"}, {"X-A", "1"}},
       {{"username", "u", false}, {"password", "p", true}},
       {}},
      {"only the first Authorization header is read",
       "curl https://h.test -H 'Authorization: Bearer a' -H 'Authorization: Bearer b'",
       auth("bearer", [](auto& a) { a.bearerToken = "{{token}}"; }),
       {{"Authorization", "Bearer b"}},
       {{"token", "a", true}},
       {}},
      {"bearer without a token stays a header",
       "curl https://h.test -H 'Authorization: Bearer'",
       records::authOfType("none"),
       {{"Authorization", "Bearer"}},
       {},
       {}},
      {"X-Api-Key becomes API-key auth under its written name",
       "curl https://h.test -H 'x-API-key: k2' -H 'Api-Key: k3'",
       auth("apikey",
            [](auto& a) {
              a.apiKeyName = "x-API-key";
              a.apiKeyValue = "{{apiKey}}";
              a.apiKeyIn = "header";
            }),
       {{"Api-Key", "k3"}},
       {{"apiKey", "k2", true}},
       {}},
      {"Api-Key when there is no X-Api-Key",
       "curl https://h.test -H 'api-key: k3'",
       auth("apikey",
            [](auto& a) {
              a.apiKeyName = "api-key";
              a.apiKeyValue = "{{apiKey}}";
              a.apiKeyIn = "header";
            }),
       {},
       {{"apiKey", "k3", true}},
       {}},
      {"Content-Length is dropped, Host kept",
       "curl https://h.test -H 'Host: h' -H 'content-length: 3' -d abc",
       records::authOfType("none"),
       {{"Host", "h"}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    const CurlImport result = built(c.text);
    EXPECT_EQ(result.request.auth, c.auth) << c.what;
    Pairs headers = c.headers;
    headers.emplace_back("", "");
    EXPECT_EQ(pairsOf(result.request.headers), headers) << c.what;
    std::vector<Proposed> variables{{"baseUrl", "https://h.test", false}};
    variables.insert(variables.end(), c.variables.begin(), c.variables.end());
    EXPECT_EQ(proposed(result), variables) << c.what;
    EXPECT_EQ(result.preview.warnings, c.warnings) << c.what;
    EXPECT_EQ(result.preview.authType, c.auth.type) << c.what;
  }

  // Plain keeps the credentials in the request.
  const CurlImport plain = built("curl https://h.test -H 'Authorization: Bearer abc' -H 'X-Api-Key: k1'", false);
  EXPECT_EQ(plain.request.auth.bearerToken, "abc");
  const CurlImport plainKey = built("curl https://h.test -H 'X-Api-Key: k1'", false);
  EXPECT_EQ(plainKey.request.auth.apiKeyValue, "k1");
}

TEST(CurlBuild, BodyModes) {
  struct Case {
    const char* what;
    std::string text;
    std::string mode;
    std::string language;
    std::optional<std::string> raw;
    Pairs rows;  // urlencoded or form rows
  };
  const std::vector<Case> cases{
      {"no data", "curl https://h.test", "none", "json", std::nullopt, {}},
      {"JSON without a content type",
       R"(curl https://h.test -d '[1, {"a": "b"}]')",
       "raw",
       "json",
       "[\n  1,\n  {\n    \"a\": \"b\"\n  }\n]",
       {}},
      {"JSON-looking text that is no JSON", "curl https://h.test -d '{not json'", "raw", "text", "{not json", {}},
      {"JSON content type keeps text that does not parse",
       "curl https://h.test -H 'content-type: Application/JSON' -d 'a=1'",
       "raw",
       "json",
       "a=1",
       {}},
      {"XML",
       "curl https://h.test -H 'Content-Type: text/xml; charset=utf-8' -d '<a>1</a>'",
       "raw",
       "xml",
       "<a>1</a>",
       {}},
      {"form-looking text",
       "curl https://h.test -d 'a=1&b=x+y&c=%7B%7D'",
       "urlencoded",
       "json",
       std::nullopt,
       {{"a", "1"}, {"b", "x y"}, {"c", "{}"}}},
      {"urlencoded content type",
       "curl https://h.test -H 'Content-Type: application/x-www-form-urlencoded' -d 'just text'",
       "urlencoded",
       "json",
       std::nullopt,
       {{"just text", ""}}},
      {"text with a space in its first pair", "curl https://h.test -d 'a=1 2&b=3'", "raw", "text", "a=1 2&b=3", {}},
      {"text starting with <", "curl https://h.test -d '<x a=1>'", "raw", "text", "<x a=1>", {}},
      {"json-ish content type",
       "curl https://h.test -H 'Content-Type: application/vnd.api+json' -d 'x'",
       "raw",
       "json",
       "x",
       {}},
      {"plain text", "curl https://h.test -d 'hello world'", "raw", "text", "hello world", {}},
      {"urlencoded pairs alone",
       "curl https://h.test --data-urlencode 'q=a b' --data-urlencode 'r=&'",
       "urlencoded",
       "json",
       std::nullopt,
       {{"q", "a b"}, {"r", "&"}}},
      {"data text wins over urlencoded pairs",
       "curl https://h.test --data-urlencode 'q=a b' -d 'hello'",
       "raw",
       "text",
       "hello",
       {}},
      {"form parts",
       "curl https://h.test -F 'f=@C:\\tmp\\a.png' -F 'n=v'",
       "form-data",
       "json",
       std::nullopt,
       {{"f", ""}, {"n", "v"}}},
  };
  for (const Case& c : cases) {
    const records::RequestBody body = built(c.text).request.body;
    EXPECT_EQ(body.mode, c.mode) << c.what;
    EXPECT_EQ(body.rawLanguage, c.language) << c.what;
    EXPECT_EQ(body.raw, c.raw) << c.what;
    if (body.urlencoded)
      EXPECT_EQ(pairsOf(*body.urlencoded), c.rows) << c.what;
    else if (body.formData)
      EXPECT_EQ(pairsOf(*body.formData), c.rows) << c.what;
    else
      EXPECT_TRUE(c.rows.empty()) << c.what;
  }
  const auto form = built("curl https://h.test -F 'f=@C:\\tmp\\a.png' -F 'n=v'").request.body.formData.value();
  EXPECT_EQ(form[0].type, "file");
  EXPECT_EQ(form[0].filePath, "C:\\tmp\\a.png");
  EXPECT_EQ(form[0].fileName, "a.png");
  EXPECT_EQ(form[1].type, "text");
  EXPECT_EQ(form[1].filePath, std::nullopt);
}

TEST(CurlBuild, UrlsNamesAndEnvironment) {
  struct Case {
    const char* what;
    std::string text;
    bool templated;
    std::string url;
    std::string name;
    std::string environment;
    Pairs query;
  };
  const std::vector<Case> cases{
      {"query and fragment",
       "curl 'https://H.test:8443/a/caf%C3%A9/?q=a%20b&x#frag'",
       true,
       "{{baseUrl}}/a/caf%C3%A9/?q=a%20b&x#frag",
       "caf\u00e9",
       "h.test:8443",
       {{"q", "a b"}, {"x", ""}, {"", ""}}},
      {"plain keeps the URL as typed",
       "curl 'https://H.test:8443/a/caf%C3%A9/?q=a%20b'",
       false,
       "https://H.test:8443/a/caf%C3%A9/?q=a%20b",
       "caf\u00e9",
       "h.test:8443",
       {{"q", "a b"}, {"", ""}}},
      {"root with a query is named after the method",
       "curl -X PUT 'https://h.test/?q=1'",
       true,
       "{{baseUrl}}?q=1",
       "PUT request",
       "h.test",
       {{"q", "1"}, {"", ""}}},
      {"a segment that does not decode stays as it is",
       "curl https://h.test/%E0%A4%A",
       true,
       "{{baseUrl}}/%E0%A4%A",
       "%E0%A4%A",
       "h.test",
       {{"", ""}}},
      {"a URL that does not parse is kept",
       "curl 'https://exa mple.test/items?a=1'",
       true,
       "https://exa mple.test/items?a=1",
       "items",
       "Imported cURL",
       {{"a", "1"}, {"", ""}}},
      {"placeholders in the host",
       "curl 'https://{{host}}/v1/users/{{id}}'",
       true,
       "{{baseUrl}}/v1/users/{{id}}",
       "{{id}}",
       "{{host}}",
       {{"", ""}}},
  };
  for (const Case& c : cases) {
    const CurlImport result = built(c.text, c.templated);
    EXPECT_EQ(result.request.url, c.url) << c.what;
    EXPECT_EQ(result.request.name, c.name) << c.what;
    EXPECT_EQ(result.environmentName, c.environment) << c.what;
    EXPECT_EQ(pairsOf(result.request.queryParams), c.query) << c.what;
    EXPECT_EQ(result.preview.url, c.url) << c.what;
    EXPECT_EQ(result.preview.queryCount, static_cast<int>(c.query.size()) - 1) << c.what;
  }
  EXPECT_TRUE(built("curl 'https://exa mple.test/'").variables.empty());  // no origin, no baseUrl
  EXPECT_EQ(built("curl http://h.test:80/x").variables.at(0).value, "http://h.test");
}

TEST(CurlBuild, PreviewAndSettings) {
  const CurlImport result = built(
      "curl -k -o out https://h.test/v1/items?page=2 -H 'Accept: */*' -H 'X-B: 2' -H 'Authorization: Bearer t' -d "
      "'a=1'");
  EXPECT_FALSE(result.request.settings.verifyTls);
  EXPECT_TRUE(result.request.settings.followRedirects);
  EXPECT_EQ(result.request.settings.timeoutMs, 30000);
  EXPECT_EQ(result.preview, (CurlPreview{"POST",
                                         "{{baseUrl}}/v1/items?page=2",
                                         "items",
                                         2,
                                         1,
                                         "urlencoded",
                                         "bearer",
                                         {"Ignored -o (not needed to rebuild the request)."}}));
}

}  // namespace
}  // namespace vexlo::interop::curl
