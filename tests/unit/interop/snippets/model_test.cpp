// The snippet request model (auth, URL and query, headers, body rows), trimming, and the settings
// with their normalisation and storage.
#include <QTemporaryDir>

#include "snippet_cases.h"

namespace vexlo::test {
namespace {

using interop::snippets::buildSnippetRequest;
using interop::snippets::FormRow;
using interop::snippets::Pair;
using interop::snippets::SnippetSettings;

interop::snippets::SnippetRequest model(std::string_view request, std::optional<std::string_view> collectionAuth = {}) {
  std::optional<core::records::RequestAuth> auth;
  if (collectionAuth) auth = core::records::requestAuthFromJson(core::Json::parse(*collectionAuth), "none");
  return buildSnippetRequest(requestFrom(request), auth);
}

TEST(SnippetModel, AuthInForceBecomesAHeader) {
  struct Case {
    const char* name;
    const char* auth;
    const char* collectionAuth;  // nullptr: no collection
    std::vector<Pair> extraHeaders;
  };
  const Case cases[] = {
      {"inherit takes the collection's bearer",
       R"({"type":"inherit"})",
       R"({"type":"bearer","bearerToken":"tok"})",
       {{"Authorization", "Bearer tok"}}},
      {"inherit without a collection sends nothing", R"({"type":"inherit"})", nullptr, {}},
      {"a collection that itself inherits sends nothing", R"({"type":"inherit"})", R"({"type":"inherit"})", {}},
      {"own auth wins over the collection's", R"({"type":"none"})", R"({"type":"bearer","bearerToken":"tok"})", {}},
      {"an empty bearer token is still sent", R"({"type":"bearer"})", nullptr, {{"Authorization", "Bearer "}}},
      {"basic is Base64 of user:password",
       R"({"type":"basic","basicUsername":"Aladdin","basicPassword":"open sesame"})",
       nullptr,
       {{"Authorization", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}}},
      {"basic encodes UTF-8 bytes",
       R"({"type":"basic","basicUsername":"ü"})",
       nullptr,
       {{"Authorization", "Basic w7w6"}}},
      {"an API key in a header",
       R"({"type":"apikey","apiKeyName":"X-Key","apiKeyValue":"k"})",
       nullptr,
       {{"X-Key", "k"}}},
      {"an API key without a name sends nothing",
       R"({"type":"apikey","apiKeyValue":"k","apiKeyIn":"header"})",
       nullptr,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string request = std::string(R"({"method":"GET","url":"https://x.test/",
        "headers":[{"key":"Accept","value":"*/*","enabled":true}],"auth":)") +
                                c.auth + "}";
    std::vector<Pair> expected{{"Accept", "*/*"}};
    expected.insert(expected.end(), c.extraHeaders.begin(), c.extraHeaders.end());
    const auto built = c.collectionAuth ? model(request, c.collectionAuth) : model(request);
    EXPECT_EQ(built.headers, expected);
    EXPECT_EQ(built.url, "https://x.test/");
  }
}

TEST(SnippetModel, ApiKeyInTheQueryFollowsTheRowsWithPlusForSpaces) {
  const auto built = model(R"({"method":"GET","url":"https://x.test/p?stale=1#frag",
      "queryParams":[{"key":"a","value":"1 2","enabled":true},{"key":"off","value":"x","enabled":false}],
      "auth":{"type":"apikey","apiKeyName":"api key","apiKeyValue":"v w","apiKeyIn":"query"}})");
  EXPECT_EQ(built.url, "https://x.test/p?a=1+2&api+key=v+w#frag");
  EXPECT_TRUE(built.headers.empty());
}

TEST(SnippetModel, UrlAndQueryRows) {
  struct Case {
    const char* url;
    const char* rows;
    const char* expected;
  };
  const Case cases[] = {
      {"", "[]", "https://"},
      {"https://x.test/a?old=1", "[]", "https://x.test/a"},  // the rows are authoritative
      {"example.com/x", "[]", "https://example.com/x"},
      {"localhost:3000/health", "[]", "https://localhost:3000/health"},
      {"//cdn.test/x", "[]", "https://cdn.test/x"},
      {"{{baseUrl}}/users", "[]", "{{baseUrl}}/users"},
      {"mailto:someone", "[]", "mailto:someone"},
      {"https://x.test/", R"([{"key":"q","value":"a b&c","enabled":true}])", "https://x.test/?q=a+b%26c"},
      // Placeholders stay as typed in the query too, for the user to fill in.
      {"https://x.test/",
       R"([{"key":"t","value":"{{token}}","enabled":true},{"key":"{{k}}","value":"x y","enabled":true}])",
       "https://x.test/?t={{token}}&{{k}}=x+y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string request =
        std::string(R"({"method":"GET","url":")") + c.url + R"(","queryParams":)" + c.rows + "}";
    EXPECT_EQ(model(request).url, c.expected);
  }
}

TEST(SnippetModel, HeadersAndBodyRows) {
  const auto built = model(R"({"method":"POST","url":"https://x.test/",
      "headers":[{"key":"A","value":"1","enabled":true},{"key":"B","value":"2","enabled":false},
                 {"key":" ","value":"blank","enabled":true},{"key":" C ","value":" 3 ","enabled":true}],
      "body":{"mode":"form-data","raw":"ignored",
        "formData":[{"key":"t","value":"v","type":"text","enabled":true},
                    {"key":"f","value":"shown","type":"file","filePath":"/p/a.txt","fileName":"a.txt","enabled":true},
                    {"key":"g","value":"","type":"file","fileName":"b.txt","enabled":true},
                    {"key":"h","value":"","type":"file","enabled":true},
                    {"key":"off","value":"x","type":"text","enabled":false},
                    {"key":"","value":"no key","type":"text","enabled":true}],
        "urlencoded":[{"key":"u","value":"1","enabled":true}]}})");
  EXPECT_EQ(built.headers, (std::vector<Pair>{{"A", "1"}, {" C ", " 3 "}}));
  EXPECT_EQ(built.rawBody, std::nullopt);
  EXPECT_EQ(built.form,
            (std::vector<FormRow>{{"t", "v", false}, {"f", "/p/a.txt", true}, {"g", "b.txt", true}, {"h", "", true}}));
  EXPECT_TRUE(built.urlencoded.empty());  // only the rows of the current mode

  const auto trimmed = interop::snippets::trimmed(built);
  EXPECT_EQ(trimmed.headers, (std::vector<Pair>{{"A", "1"}, {"C", "3"}}));

  const auto raw = model(R"({"method":"POST","url":"https://x.test/","body":{"mode":"raw","rawLanguage":"xml"}})");
  EXPECT_EQ(raw.rawBody, std::optional<std::string>(""));
  EXPECT_EQ(raw.rawLanguage, "xml");
  EXPECT_EQ(interop::snippets::trimmed(model(R"({"method":"POST","url":"https://x.test/",
      "body":{"mode":"raw","raw":"\n  {\"a\": 1}\t\n"}})"))
                .rawBody,
            std::optional<std::string>("{\"a\": 1}"));
}

TEST(SnippetSettings, NormalisationFieldByField) {
  struct Case {
    const char* stored;
    SnippetSettings expected;
  };
  const SnippetSettings defaults;
  const auto with = [&defaults](auto change) {
    SnippetSettings s = defaults;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"{}", defaults},
      {"null", defaults},
      {"[4]", defaults},
      {R"({"indentCount":3.7})", with([](SnippetSettings& s) { s.indentCount = 3; })},
      {R"({"indentCount":40})", with([](SnippetSettings& s) { s.indentCount = 16; })},
      {R"({"indentCount":0})", with([](SnippetSettings& s) { s.indentCount = 0; })},
      {R"({"indentCount":-1})", defaults},
      {R"({"indentCount":"4"})", defaults},
      {R"({"indentType":"Tab"})", with([](SnippetSettings& s) { s.indentTab = true; })},
      {R"({"indentType":"tab"})", defaults},
      {R"({"requestTimeout":400.9})", with([](SnippetSettings& s) { s.requestTimeout = 400; })},
      {R"({"requestTimeout":-5})", defaults},
      {R"({"requestTimeout":"100"})", defaults},
      {R"({"trimRequestBody":false})", with([](SnippetSettings& s) { s.trimRequestBody = false; })},
      {R"({"trimRequestBody":0})", defaults},
      {R"({"includeBoilerplate":1})", with([](SnippetSettings& s) { s.includeBoilerplate = true; })},
      {R"({"includeBoilerplate":"x"})", with([](SnippetSettings& s) { s.includeBoilerplate = true; })},
      {R"({"includeBoilerplate":""})", defaults},
      {R"({"includeBoilerplate":0})", defaults},
      {R"({"followRedirect":false})", with([](SnippetSettings& s) { s.followRedirect = false; })},
      {R"({"followRedirect":null})", defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(interop::snippets::normalizeSettings(core::Json::parse(c.stored)), c.expected);
  }
}

TEST(SnippetSettings, StoredUnderTheirKeys) {
  QTemporaryDir dir;
  core::LocalStorage storage(dir.filePath("local-storage.json"));
  EXPECT_EQ(interop::snippets::loadTarget(storage), "javascript-fetch");
  storage.setItem(QStringLiteral("vexlo.codeSnippetTarget"), QStringLiteral("cobol-cics"));
  EXPECT_EQ(interop::snippets::loadTarget(storage), "javascript-fetch");
  interop::snippets::saveTarget(storage, "shell-wget");
  EXPECT_EQ(storage.getItem(QStringLiteral("vexlo.codeSnippetTarget")), std::optional<QString>("shell-wget"));
  EXPECT_EQ(interop::snippets::loadTarget(storage), "shell-wget");

  EXPECT_EQ(interop::snippets::loadSettings(storage, "curl"), SnippetSettings{});
  storage.setItem(QStringLiteral("vexlo.codeSnippetSettings"), QStringLiteral("{not json"));
  EXPECT_EQ(interop::snippets::loadSettings(storage, "curl"), SnippetSettings{});

  // Stored objects are normalised when read; saving one target keeps the others.
  storage.setItem(QStringLiteral("vexlo.codeSnippetSettings"),
                  QStringLiteral(R"({"go-http":{"indentCount":99,"indentType":"Tab"}})"));
  SnippetSettings curl;
  curl.requestTimeout = 400;
  curl.followRedirect = false;
  interop::snippets::saveSettings(storage, "curl", curl);
  EXPECT_EQ(interop::snippets::loadSettings(storage, "curl"), curl);
  SnippetSettings go;
  go.indentCount = 16;
  go.indentTab = true;
  EXPECT_EQ(interop::snippets::loadSettings(storage, "go-http"), go);
  const core::Json stored =
      core::Json::parse(storage.getItem(QStringLiteral("vexlo.codeSnippetSettings"))->toStdString());
  EXPECT_EQ(stored["curl"], core::Json::parse(R"({"indentCount":2,"indentType":"Space","requestTimeout":400,
      "trimRequestBody":true,"includeBoilerplate":false,"followRedirect":false})"));
}

}  // namespace
}  // namespace vexlo::test
