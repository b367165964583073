// HttpRequestPayload and FormPart: the request record `execute_http` executes, as assembly builds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace vexlo::core::records {

using HeaderPair = std::pair<std::string, std::string>;

// Whether a header of that name (compared ignoring ASCII case) is among `headers`.
bool hasHeader(const std::vector<HeaderPair>& headers, std::string_view name);

struct FormPart {
  std::string key;
  std::string value;
  std::string type;  // "file" makes a file part
  std::optional<std::string> filePath;
  bool operator==(const FormPart&) const = default;
};

struct HttpRequestPayload {
  std::string method;
  std::string url;
  std::vector<HeaderPair> headers;
  std::string bodyMode;  // "raw", "form-data", "urlencoded"; anything else: no body
  std::optional<std::string> rawBody;
  std::optional<std::vector<FormPart>> formData;
  std::optional<std::vector<HeaderPair>> urlencoded;
  bool followRedirects = true;
  std::uint64_t timeoutMs = 30000;
  bool verifyTls = true;
  bool operator==(const HttpRequestPayload&) const = default;
};

// The `req` argument of `execute_http`: headers and urlencoded pairs as two-element arrays, the body
// members of other modes left out.
Json toJson(const HttpRequestPayload& payload);

}  // namespace vexlo::core::records
