// Turns an HttpRequestPayload into the exact request to send: method, URL, headers, body.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"
#include "core/url/url.h"
#include "host/http/cancel_registry.h"
#include "host/http/internal/http_payload.h"

namespace vexlo::host::http {

constexpr const char* kDefaultUserAgent = "ZANTRO-API-Client/0.1";

struct PreparedRequest {
  std::string method;
  core::url::Url url;
  std::vector<HeaderPair> headers;  // in sending order, defaults included
  bool hasBody = false;
  std::string body;
};

// RFC 9110 token characters.
bool isTokenChar(unsigned char c);
bool isValidMethod(const std::string& method);
bool isValidHeaderName(const std::string& name);
bool isValidHeaderValue(const std::string& value);

// A fresh boundary: four random 64-bit numbers from the system generator, each as 16 lower-case
// hex digits, joined by '-' (256 random bits: no part's content contains it by chance).
std::string newMultipartBoundary();

// Checks and assembles the request. Fails with the engine's request-side texts ("Unsupported
// method: …", "builder error…", file-part texts); nothing is sent before this succeeds. Reading
// file parts stops early once `cancel` is triggered (the caller answers the cancel).
core::Result<PreparedRequest> prepareRequest(const HttpRequestPayload& payload, const CancelToken& cancel);

}  // namespace vexlo::host::http
