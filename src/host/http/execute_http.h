// execute_http: one HTTP exchange from a request record to a response record, cancellable by id.
#pragma once

#include <string>

#include "core/json.h"
#include "core/result.h"
#include "host/http/cancel_registry.h"
#include "host/http/http_payload.h"

namespace vexlo::host::http {

constexpr int kMaxRedirects = 10;
constexpr const char* kRequestCancelled = "REQUEST_CANCELLED";

// Trims Unicode white space (the test for a blank request id).
std::string trimUnicodeWhiteSpace(const std::string& text);

// Runs the exchange under `requestId` and answers the HttpResponsePayload as JSON (members in
// the record's order), or one error text.
Result<Json> executeHttp(const HttpRequestPayload& payload, const std::string& requestId,
                         HttpCancelRegistry& registry);

// cancel_http_request: triggers the execution registered under `requestId`, if any.
Result<void> cancelHttpRequest(const std::string& requestId, HttpCancelRegistry& registry);

}  // namespace vexlo::host::http
