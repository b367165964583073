// Decoding of HttpRequestPayload from JSON with the decoder's reason texts.
#include "host/http/internal/http_payload.h"

#include "host/bridge.h"

namespace vexlo::host::http {

namespace {

using Reason = std::optional<std::string>;

// Each reader answers nullopt on success and a reason text otherwise; `out` is assigned only when
// the JSON type matches.
Reason readString(const core::Json& value, std::string& out) {
  if (!value.is_string()) return invalidTypeReason(value, "a string");
  out = value.get<std::string>();
  return std::nullopt;
}

Reason readBool(const core::Json& value, bool& out) {
  if (!value.is_boolean()) return invalidTypeReason(value, "a boolean");
  out = value.get<bool>();
  return std::nullopt;
}

// An unsigned number is taken as is; a signed integer is accepted only when it is not negative, so
// 5 stored as signed becomes 5 while -1 gives "invalid value: …, expected u64". Floats and every
// other kind fall through to the type reason.
Reason readU64(const core::Json& value, std::uint64_t& out) {
  if (value.is_number_unsigned()) {
    out = value.get<std::uint64_t>();
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    if (value.get<std::int64_t>() < 0) return "invalid value: " + describeJsonValue(value) + ", expected u64";
    out = static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
  }
  return invalidTypeReason(value, "u64");
}

// Each item must be a two-element array of strings: [["a","b"],["c"]] fails on the second item
// with "invalid length 1, expected a tuple of size 2". Clearing first means a key seen twice keeps
// only its last list.
Reason readPairs(const core::Json& value, std::vector<HeaderPair>& out) {
  if (!value.is_array()) return invalidTypeReason(value, "a sequence");
  out.clear();
  out.reserve(value.size());
  for (const core::Json& item : value) {
    if (!item.is_array()) return invalidTypeReason(item, "a tuple of size 2");
    if (item.size() != 2) return "invalid length " + std::to_string(item.size()) + ", expected a tuple of size 2";
    HeaderPair pair;
    if (Reason r = readString(item[0], pair.first)) return r;
    if (Reason r = readString(item[1], pair.second)) return r;
    out.push_back(std::move(pair));
  }
  return std::nullopt;
}

// Fields are read in the object's own order and unknown names are skipped. `filePath` is optional
// and a null clears it. The three required fields are reported missing, in key, value, type order,
// only after every present field has passed its type check.
Reason readFormPart(const core::Json& value, FormPart& out) {
  if (!value.is_object()) return invalidTypeReason(value, "struct FormPart");
  bool hasKey = false, hasValue = false, hasType = false;
  for (const auto& [name, field] : value.items()) {
    if (name == "key") {
      hasKey = true;
      if (Reason r = readString(field, out.key)) return r;
    } else if (name == "value") {
      hasValue = true;
      if (Reason r = readString(field, out.value)) return r;
    } else if (name == "type") {
      hasType = true;
      if (Reason r = readString(field, out.type)) return r;
    } else if (name == "filePath") {
      if (field.is_null()) {
        out.filePath.reset();
      } else {
        std::string path;
        if (Reason r = readString(field, path)) return r;
        out.filePath = std::move(path);
      }
    }
  }
  if (!hasKey) return "missing field `key`";
  if (!hasValue) return "missing field `value`";
  if (!hasType) return "missing field `type`";
  return std::nullopt;
}

}  // namespace

core::Result<HttpRequestPayload> decodeHttpRequestPayload(const core::Json& value) {
  if (!value.is_object()) return core::fail(invalidTypeReason(value, "struct HttpRequestPayload"));
  HttpRequestPayload payload;
  const auto readField = [&payload](const std::string& name, const core::Json& v) -> Reason {
    if (name == "method") return readString(v, payload.method);
    if (name == "url") return readString(v, payload.url);
    if (name == "headers") return readPairs(v, payload.headers);
    if (name == "bodyMode") return readString(v, payload.bodyMode);
    if (name == "followRedirects") return readBool(v, payload.followRedirects);
    if (name == "timeoutMs") return readU64(v, payload.timeoutMs);
    if (name == "verifyTls") return readBool(v, payload.verifyTls);
    // The seven required members are matched above, so a null for any of them fails in its reader.
    // Only rawBody, formData, urlencoded and unknown keys reach this point, and for them a null
    // leaves the member unset.
    if (v.is_null()) return std::nullopt;  // the optional members below accept null
    if (name == "rawBody") {
      std::string body;
      if (Reason r = readString(v, body)) return r;
      payload.rawBody = std::move(body);
    } else if (name == "formData") {
      if (!v.is_array()) return invalidTypeReason(v, "a sequence");
      // Parts are sized up front and filled by index. The first bad part fails the whole payload,
      // and formData is assigned only when every part decodes.
      std::vector<FormPart> parts(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (Reason r = readFormPart(v[i], parts[i])) return r;
      }
      payload.formData = std::move(parts);
    } else if (name == "urlencoded") {
      std::vector<HeaderPair> pairs;
      if (Reason r = readPairs(v, pairs)) return r;
      payload.urlencoded = std::move(pairs);
    }
    return std::nullopt;  // unknown keys are ignored
  };
  // Values are checked in the order they appear; missing fields are reported afterwards, in the
  // record's field order.
  for (const auto& [name, field] : value.items()) {
    if (Reason r = readField(name, field)) return core::fail(*r);
  }
  // This check runs after the value loop, so {"url": 5} reports url's type error rather than a
  // missing method.
  for (const char* required : {"method", "url", "headers", "bodyMode", "followRedirects", "timeoutMs", "verifyTls"}) {
    if (!value.contains(required)) return core::fail(std::string("missing field `") + required + "`");
  }
  return payload;
}

}  // namespace vexlo::host::http
