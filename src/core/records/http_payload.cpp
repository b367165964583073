// The JSON form of HttpRequestPayload and the header look-up beside it.
#include "core/records/http_payload.h"

#include "core/text/ascii.h"

namespace vexlo::core::records {

// Scans in order and stops at the first name that matches ignoring ASCII case, so duplicate
// headers make no difference; an empty list gives false.
bool hasHeader(const std::vector<HeaderPair>& headers, std::string_view name) {
  for (const HeaderPair& header : headers) {
    if (text::equalsIgnoringAsciiCase(header.first, name)) return true;
  }
  return false;
}

namespace {

// Each pair becomes a two-element array [name, value], in the original order with duplicates kept;
// an empty list still gives [] rather than null.
Json pairsJson(const std::vector<HeaderPair>& pairs) {
  Json out = Json::array();
  for (const auto& [name, value] : pairs) out.push_back(Json::array({name, value}));
  return out;
}

}  // namespace

Json toJson(const HttpRequestPayload& payload) {
  Json out = Json::object();
  out["method"] = payload.method;
  out["url"] = payload.url;
  out["headers"] = pairsJson(payload.headers);
  out["bodyMode"] = payload.bodyMode;
  // Absent body members are left out of the object, not written as null; bodyMode is copied as
  // stored and not checked against which of them are present.
  if (payload.rawBody) out["rawBody"] = *payload.rawBody;
  if (payload.formData) {
    Json parts = Json::array();
    for (const FormPart& part : *payload.formData) {
      Json item = {{"key", part.key}, {"value", part.value}, {"type", part.type}};
      // The "filePath" key appears only for parts that have one.
      if (part.filePath) item["filePath"] = *part.filePath;
      parts.push_back(std::move(item));
    }
    out["formData"] = std::move(parts);
  }
  if (payload.urlencoded) out["urlencoded"] = pairsJson(*payload.urlencoded);
  out["followRedirects"] = payload.followRedirects;
  out["timeoutMs"] = payload.timeoutMs;
  out["verifyTls"] = payload.verifyTls;
  return out;
}

}  // namespace vexlo::core::records
