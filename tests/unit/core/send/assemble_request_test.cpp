// Request assembly: effective auth, report order, auth placement, authoritative query rows, body mapping.
#include <gtest/gtest.h>

#include "core/records/record_json.h"
#include "core/send/assemble_request.h"
#include "core/variables/lookup.h"

using namespace vexlo::core;
using namespace vexlo::core::records;
using namespace vexlo::core::send;
using variables::ResolveScope;

namespace {

// Each row's id is built from its key, so two rows with the same key share an id; rows are enabled
// unless told otherwise.
KeyValueRow row(std::string key, std::string value, bool enabled = true) {
  return KeyValueRow{"r-" + key, std::move(key), std::move(value), enabled};
}

// Every variable made here is enabled; only the secret flag varies, and the id is derived from the
// key as with rows.
Variable var(std::string key, std::string value, bool secret = false) {
  return Variable{"v-" + key, std::move(key), std::move(value), secret, true};
}

// Own auth starts as "none", so the request adds no auth until a test sets one or switches it to
// "inherit".
Request request(std::string url) {
  Request r;
  r.id = "req";
  r.collectionId = "col";
  r.url = std::move(url);
  r.auth = authOfType("none");
  return r;
}

// Only the environment layer is filled; the collection, vault and denied-name layers keep their
// defaults unless a test sets them.
ResolveScope scope(std::vector<Variable> environment) {
  ResolveScope s;
  s.environment = std::move(environment);
  return s;
}

// Used as the collection's auth wherever inheritance plays no part.
const RequestAuth kNoAuth = authOfType("none");

}  // namespace

TEST(AssembleRequest, ReportsNamesOnceInFieldOrder) {
  Request r = request("https://{{host}}/items/{{id}}");
  r.headers = {row("X-{{hname}}", "{{hvalue}}", false), row("X-Id", "{{id}}")};
  r.queryParams = {row("{{qname}}", "{{qvalue}}", false)};
  r.auth = authOfType("bearer");
  r.auth.bearerToken = "{{token}}";
  r.body.mode = "raw";
  r.body.raw = "{\"a\": \"{{bodyVar}}\", \"h\": \"{{host}}\"}";
  // Disabled form rows are filtered before substitution, so their names are never reported.
  r.body.formData = std::vector<FormDataRow>{
      FormDataRow{"f", "{{formKey}}", "{{formValue}}", false, "text", std::nullopt, std::nullopt}};

  // "host" resolves and is not reported; "id" occurs in the X-Id header and in the URL but is
  // listed once, at the header. The disabled header and query rows still report their names,
  // unlike the disabled form row, and the form row is not used at all in raw mode.
  const AssembledRequest out = assembleRequest(r, kNoAuth, scope({var("host", "api.test")}));
  // Header value before header name, then the URL, the auth, the query rows, the body.
  EXPECT_EQ(out.unresolved, (std::vector<std::string>{"hvalue", "hname", "id", "token", "qname", "qvalue", "bodyVar"}));
  // Nothing here is marked as a denied vault name, so no name can land in deniedSecrets.
  EXPECT_TRUE(out.deniedSecrets.empty());

  Request form = request("https://x.test/");
  form.body.mode = "form-data";
  form.body.formData = std::vector<FormDataRow>{
      FormDataRow{"f", "{{formKey}}", "{{formValue}}", false, "text", std::nullopt, std::nullopt}};
  // In form-data mode the disabled row is filtered before substitution, so neither {{formKey}} nor
  // {{formValue}} is reported.
  EXPECT_TRUE(assembleRequest(form, kNoAuth, scope({})).unresolved.empty());
}

TEST(AssembleRequest, AuthenticationByEffectiveType) {
  RequestAuth collectionBearer = authOfType("bearer");
  collectionBearer.bearerToken = "{{token}}";
  RequestAuth basic = authOfType("basic");
  basic.basicUsername = "al\u00efce";
  basic.basicPassword = "p:w";
  RequestAuth emptyBasic = authOfType("basic");
  RequestAuth emptyBearer = authOfType("bearer");
  RequestAuth apiHeader = authOfType("apikey");
  apiHeader.apiKeyName = "X-Api-Key";
  apiHeader.apiKeyValue = "{{token}}";
  RequestAuth apiNoName = apiHeader;
  apiNoName.apiKeyName = "";
  RequestAuth inheritCollection = authOfType("inherit");

  struct Case {
    const char* name;
    RequestAuth requestAuth;
    RequestAuth collectionAuth;
    std::vector<HeaderPair> headers;
  };
  // The expected Basic values are Base64 of "username:password" after UTF-8 encoding: the
  // password's own colon stays as is, and empty credentials give the lone ":".
  const std::vector<Case> cases{
      {"inherit takes the collection's bearer",
       authOfType("inherit"),
       collectionBearer,
       {{"Authorization", "Bearer abc"}}},
      {"a collection that inherits adds nothing", authOfType("inherit"), inheritCollection, {}},
      {"own auth wins over the collection's", authOfType("none"), collectionBearer, {}},
      {"empty bearer keeps its space", emptyBearer, kNoAuth, {{"Authorization", "Bearer "}}},
      {"basic, UTF-8 before Base64", basic, kNoAuth, {{"Authorization", "Basic YWzDr2NlOnA6dw=="}}},
      {"basic with nothing is the lone colon", emptyBasic, kNoAuth, {{"Authorization", "Basic Og=="}}},
      {"api key in a header after the rows", apiHeader, kNoAuth, {{"X-Api-Key", "abc"}}},
      {"api key without a name adds nothing", apiNoName, kNoAuth, {}},
      {"unknown type adds nothing", authOfType("oauth2"), kNoAuth, {}},
  };
  for (const Case& c : cases) {
    Request r = request("https://x.test/");
    r.auth = c.requestAuth;
    // Every case resolves {{token}} to "abc", so an auth that takes effect shows "abc" in its
    // header.
    EXPECT_EQ(assembleRequest(r, c.collectionAuth, scope({var("token", "abc")})).payload.headers, c.headers) << c.name;
  }

  // Inherit with a token that has no value: the name is reported, the header still carries the placeholder.
  Request r = request("https://x.test/");
  r.auth = authOfType("inherit");
  // With an empty scope the inherited bearer's {{token}} has no value, so "token" is the only name
  // reported.
  const AssembledRequest unresolved = assembleRequest(r, collectionBearer, scope({}));
  EXPECT_EQ(unresolved.unresolved, std::vector<std::string>{"token"});
}

TEST(AssembleRequest, QueryRowsAreAuthoritativeAndTheApiKeyComesLast) {
  Request r = request("https://x.test/search?stale=1#top");
  r.queryParams = {row("q", "{{term}}"), row("off", "x", false), row("page", "2")};
  // The URL's own "?stale=1" is replaced by the enabled rows while "#top" stays; "a b&c" becomes
  // "a+b%26c", a space as plus and the ampersand escaped so it cannot split the pair.
  EXPECT_EQ(assembleRequest(r, kNoAuth, scope({var("term", "a b&c")})).payload.url,
            "https://x.test/search?q=a+b%26c&page=2#top");

  // A value that brings its own query into the URL text: that query is dropped too.
  Request injected = request("{{base}}/x");
  // The query arrives only through the substituted base, yet it is dropped as well, leaving just
  // the path.
  EXPECT_EQ(assembleRequest(injected, kNoAuth, scope({var("base", "https://y.test/p?evil=1")})).payload.url,
            "https://y.test/p");

  r.auth = authOfType("apikey");
  r.auth.apiKeyName = "key";
  r.auth.apiKeyValue = "s3cret";
  r.auth.apiKeyIn = "query";
  r.queryParams.push_back(row("after", "1"));
  const AssembledRequest out = assembleRequest(r, kNoAuth, scope({var("term", "t")}));
  // The API key pair goes after every query row, "after" included, and before the fragment; a
  // query placement adds no header.
  EXPECT_EQ(out.payload.url, "https://x.test/search?q=t&page=2&after=1&key=s3cret#top");
  EXPECT_TRUE(out.payload.headers.empty());

  r.auth.apiKeyName = "";
  // With an empty key name the API key adds nothing to the URL.
  EXPECT_EQ(assembleRequest(r, kNoAuth, scope({var("term", "t")})).payload.url,
            "https://x.test/search?q=t&page=2&after=1#top");
}

TEST(AssembleRequest, HeadersAndBodies) {
  Request r = request("https://x.test/");
  r.headers = {row("{{emptyName}}", "dropped"), row("content-TYPE", "text/plain"), row("X-Dup", "1"), row("X-Dup", "2"),
               row("Off", "x", false)};
  r.body.mode = "raw";
  r.body.rawLanguage = "json";
  r.body.raw = "{\"n\": {{n}}}";
  // The header whose name substitutes to empty is dropped; case, order and both X-Dup rows are
  // kept, and the enabled "content-TYPE" stops the automatic JSON Content-Type.
  AssembledRequest out = assembleRequest(r, kNoAuth, scope({var("emptyName", ""), var("n", "5")}));
  EXPECT_EQ(out.payload.headers,
            (std::vector<HeaderPair>{{"content-TYPE", "text/plain"}, {"X-Dup", "1"}, {"X-Dup", "2"}}));
  EXPECT_EQ(out.payload.rawBody, "{\"n\": 5}");
  EXPECT_FALSE(out.payload.formData);
  EXPECT_FALSE(out.payload.urlencoded);

  // A disabled Content-Type does not count: the automatic one is appended last.
  r.headers = {row("Content-Type", "text/plain", false), row("X-A", "1")};
  out = assembleRequest(r, kNoAuth, scope({var("n", "5")}));
  // A raw JSON body without an enabled Content-Type row gets "application/json" appended after all
  // rows; the XML case below gets no automatic header.
  EXPECT_EQ(out.payload.headers, (std::vector<HeaderPair>{{"X-A", "1"}, {"Content-Type", "application/json"}}));
  r.body.rawLanguage = "xml";
  EXPECT_EQ(assembleRequest(r, kNoAuth, scope({var("n", "5")})).payload.headers,
            (std::vector<HeaderPair>{{"X-A", "1"}}));

  Request form = request("https://x.test/");
  form.body.mode = "form-data";
  form.body.raw = "left out";
  form.body.formData =
      std::vector<FormDataRow>{FormDataRow{"a", "{{k}}", "{{v}}", true, "text", std::nullopt, std::nullopt},
                               FormDataRow{"b", "file", "ignored", true, "file", "/tmp/{{not substituted}}", "x.bin"},
                               FormDataRow{"c", "", "no key", true, "text", std::nullopt, std::nullopt}};
  // Row "a" keeps its name even though {{k}} substitutes to empty, while row "c", empty before
  // substitution, is dropped; the file row's path is not substituted, and the raw text is not sent
  // in form-data mode.
  out = assembleRequest(form, kNoAuth, scope({var("k", ""), var("v", "val")}));
  ASSERT_TRUE(out.payload.formData);
  EXPECT_EQ(*out.payload.formData, (std::vector<FormPart>{{"", "val", "text", std::nullopt},
                                                          {"file", "ignored", "file", "/tmp/{{not substituted}}"}}));
  EXPECT_FALSE(out.payload.rawBody);
  const Json json = toJson(out.payload);
  // Bodies that are absent are left out of the JSON entirely rather than written as null.
  EXPECT_FALSE(json.contains("rawBody"));
  EXPECT_FALSE(json.contains("urlencoded"));

  Request encoded = request("https://x.test/");
  encoded.body.mode = "urlencoded";
  encoded.body.urlencoded = std::vector<KeyValueRow>{row("a", "{{v}}"), row("off", "x", false), row("", "nameless")};
  // The disabled row and the nameless row are both dropped; only "a" with its substituted value
  // remains.
  out = assembleRequest(encoded, kNoAuth, scope({var("v", "1")}));
  EXPECT_EQ(out.payload.urlencoded, (std::vector<HeaderPair>{{"a", "1"}}));
}

TEST(AssembleRequest, MaskedScopeHidesEverySecretValueInTheUrl) {
  Request r = request("https://x.test/{{path}}");
  r.queryParams = {row("token", "{{token}}"), row("vault", "{{shared}}"), row("plain", "{{plain}}")};
  ResolveScope s = scope({var("token", "t0ps3cret", true), var("plain", "visible"), var("path", "p")});
  s.collection = {var("path", "ignored")};
  s.workspaceVault = {variables::vaultVariable("shared", "vaulted")};
  // The secret environment value and the vault value are both replaced by the same mask, while
  // "path" comes from the environment, not from the collection's "ignored".
  const std::string masked = assembleRequest(r, kNoAuth, maskedScope(s)).payload.url;
  EXPECT_EQ(masked.find("t0ps3cret"), std::string::npos);
  EXPECT_EQ(masked.find("vaulted"), std::string::npos);
  const std::string mask = "%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2";
  EXPECT_EQ(masked, "https://x.test/p?token=" + mask + "&vault=" + mask + "&plain=visible");
}

TEST(AssembleRequest, DeniedSharedSecretsAreReportedApart) {
  Request r = request("https://x.test/{{locked}}/{{missing}}/{{locked}}");
  ResolveScope s = scope({});
  s.deniedVaultNames = {"locked"};
  const AssembledRequest out = assembleRequest(r, kNoAuth, s);
  // "locked" occurs twice but is reported once, and only as a denied secret, never among the
  // unresolved names.
  EXPECT_EQ(out.deniedSecrets, std::vector<std::string>{"locked"});
  EXPECT_EQ(out.unresolved, std::vector<std::string>{"missing"});
}
