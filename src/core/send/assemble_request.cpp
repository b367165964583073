// Request assembly: effective auth, substitution in a fixed order, auth placement, query and body mapping.
#include "core/send/assemble_request.h"

#include <QByteArray>

#include <algorithm>

#include "core/records/query_string.h"
#include "core/text/ascii.h"
#include "core/variables/substitute.h"

namespace vexlo::core::send {

namespace {

using records::HeaderPair;
using records::KeyValueRow;
using records::RequestAuth;

// Substitutes one text and adds its reported names to the running lists.
class Substituter {
 public:
  // The scope is indexed once per request, and every text of the request is substituted against
  // that same index.
  explicit Substituter(const variables::ResolveScope& scope) : index_(scope) {}

  std::string operator()(std::string_view text) {
    variables::SubstituteResult result = variables::substitute(text, index_);
    // Reported names accumulate across calls, so the lists cover every text substituted so far.
    variables::mergeReported(reported_, result);
    return std::move(result.text);
  }
  std::string operator()(const std::string& text) { return (*this)(std::string_view(text)); }
  // An absent optional text is substituted as the empty text.
  std::string operator()(const records::OptString& text) { return (*this)(text ? std::string_view(*text) : ""); }

  variables::SubstituteResult& reported() { return reported_; }

 private:
  variables::ScopeIndex index_;
  variables::SubstituteResult reported_;
};

std::vector<KeyValueRow> substitutedQueryRows(const std::vector<KeyValueRow>& rows, Substituter& sub) {
  // The rows are copied with disabled ones included, each key and value substituted; which rows
  // reach the URL is decided by applyQueryRows.
  std::vector<KeyValueRow> out = rows;
  for (KeyValueRow& row : out) {
    row.key = sub(row.key);
    row.value = sub(row.value);
  }
  return out;
}

std::string base64(std::string_view text) {
  // Qt's standard Base64 with padding: "user:pass" becomes "dXNlcjpwYXNz".
  return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64().toStdString();
}

}  // namespace

AssembledRequest assembleRequest(const records::Request& request, const RequestAuth& collectionAuth,
                                 const variables::ResolveScope& scope) {
  Substituter sub(scope);
  AssembledRequest out;
  records::HttpRequestPayload& payload = out.payload;
  payload.method = request.method;

  // Only the exact type "inherit" takes the collection's auth; a type none of the branches below
  // know adds no auth.
  const RequestAuth& auth = request.auth.type == "inherit" ? collectionAuth : request.auth;

  // Every header row is substituted, enabled or not, so a disabled row still reports its placeholders.
  std::vector<KeyValueRow> headers = request.headers;
  for (KeyValueRow& row : headers) {
    row.value = sub(row.value);
    row.key = sub(row.key);
  }

  // The URL text is substituted before any query rows are applied to it.
  std::string url = sub(request.url);

  bool queryRebuilt = false;
  if (auth.type == "bearer") {
    // The auth header is appended after the user's rows, so an enabled Authorization row of the
    // user's is sent as well.
    headers.push_back({{}, "Authorization", "Bearer " + sub(auth.bearerToken), true});
  } else if (auth.type == "basic") {
    const std::string user = sub(auth.basicUsername);
    const std::string password = sub(auth.basicPassword);
    // Username and password are substituted before encoding, so their placeholders are filled in
    // first.
    headers.push_back({{}, "Authorization", "Basic " + base64(user + ":" + password), true});
  } else if (auth.type == "apikey") {
    const std::string name = sub(auth.apiKeyName);
    const std::string value = sub(auth.apiKeyValue);
    // Without a placement the key goes in a header.
    if (auth.apiKeyIn.value_or("header") == "query") {
      std::vector<KeyValueRow> rows = substitutedQueryRows(request.queryParams, sub);
      // The key goes last, after every row of the table, whatever order the editor shows.
      if (!name.empty()) rows.push_back({{}, name, value, true});
      // An empty name adds no row, but the substituted rows are still applied.
      url = records::applyQueryRows(url, rows);
      queryRebuilt = true;
    } else if (!name.empty()) {
      headers.push_back({{}, name, value, true});
    }
  }
  // queryRebuilt keeps the rows from being applied a second time when the API key path already
  // applied them.
  if (!queryRebuilt) url = records::applyQueryRows(url, substitutedQueryRows(request.queryParams, sub));
  payload.url = std::move(url);

  for (KeyValueRow& row : headers) {
    // Disabled rows and rows whose key is empty after substitution are dropped here, auth rows
    // included.
    if (row.enabled && !row.key.empty()) payload.headers.emplace_back(std::move(row.key), std::move(row.value));
  }

  const records::RequestBody& body = request.body;
  payload.bodyMode = body.mode;
  if (body.mode == "raw") {
    payload.rawBody = sub(body.raw);
    // The JSON content type is added only when the headers to be sent have none already.
    if (body.rawLanguage == "json" && !records::hasHeader(payload.headers, "content-type")) {
      payload.headers.emplace_back("Content-Type", "application/json");
    }
  } else if (body.mode == "form-data") {
    std::vector<records::FormPart> parts;
    for (const records::FormDataRow& row : body.formData.value_or(std::vector<records::FormDataRow>{})) {
      if (!row.enabled || row.key.empty()) continue;  // filtered before substitution: nothing reported
      records::FormPart part;
      part.key = sub(row.key);
      part.value = sub(row.value);
      part.type = row.type;
      part.filePath = row.filePath;
      parts.push_back(std::move(part));
    }
    payload.formData = std::move(parts);
  } else if (body.mode == "urlencoded") {
    std::vector<HeaderPair> pairs;
    for (const KeyValueRow& row : body.urlencoded.value_or(std::vector<KeyValueRow>{})) {
      if (!row.enabled || row.key.empty()) continue;
      // The key is substituted in its own statement, so it runs before the value; the order in
      // which a call's arguments are evaluated is unspecified.
      std::string key = sub(row.key);
      pairs.emplace_back(std::move(key), sub(row.value));
    }
    payload.urlencoded = std::move(pairs);
  }

  payload.followRedirects = request.settings.followRedirects;
  // A negative time-out becomes 0: -5 gives 0.
  payload.timeoutMs = static_cast<std::uint64_t>(std::max<std::int64_t>(0, request.settings.timeoutMs));
  payload.verifyTls = request.settings.verifyTls;

  out.unresolved = std::move(sub.reported().unresolved);
  out.deniedSecrets = std::move(sub.reported().denied);
  return out;
}

// Takes the scope by value and answers the masked copy.
variables::ResolveScope maskedScope(variables::ResolveScope scope) {
  const auto mask = [](std::vector<records::Variable>& vars) {
    for (records::Variable& v : vars) {
      // In the environment, collection and global lists only variables flagged secret are masked.
      if (v.secret) v.value = variables::kMaskedValue;
    }
  };
  mask(scope.environment);
  mask(scope.collection);
  mask(scope.global);
  // Every workspace vault variable is masked, whatever its secret flag.
  for (records::Variable& v : scope.workspaceVault) v.value = variables::kMaskedValue;
  return scope;
}

}  // namespace vexlo::core::send
