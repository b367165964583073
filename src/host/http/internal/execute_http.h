// execute_http: one HTTP exchange from a request record to a response record, cancellable by id.
#pragma once

#include <atomic>
#include <string>

#include "core/json.h"
#include "core/result.h"
#include "host/http/cancel_registry.h"
#include "host/http/internal/http_payload.h"

namespace vexlo::host::http {

constexpr int kMaxRedirects = 10;
constexpr const char* kRequestCancelled = "REQUEST_CANCELLED";

// One execute_http call from its registration to its deregistration. It registers when the call
// is admitted, before it waits for a thread or reads anything, so a cancel reaches it at any time;
// a cancel that arrives before `run` starts makes `run` answer "REQUEST_CANCELLED" without
// sending.
class HttpExecution {
 public:
  // Registers a fresh token under `requestId`, replacing (not triggering) an older one.
  HttpExecution(HttpCancelRegistry& registry, std::string requestId);
  // Removes the entry by id when `run` never did (a call dropped before it ran).
  ~HttpExecution();
  HttpExecution(const HttpExecution&) = delete;
  HttpExecution& operator=(const HttpExecution&) = delete;

  // Runs the exchange once and answers the HttpResponsePayload as JSON (members in the record's
  // order), or one error text; the entry is removed by id before it answers. Every text in the
  // answer is valid UTF-8.
  core::Result<core::Json> run(const HttpRequestPayload& payload);

 private:
  core::Result<core::Json> exchange(const HttpRequestPayload& payload);

  HttpCancelRegistry& registry_;
  std::string requestId_;
  CancelTokenPtr token_;
  std::atomic<bool> deregistered_{false};
};

// "requestId is required" for an id that is blank after trimming Unicode white space.
core::Result<void> checkRequestId(const std::string& requestId);

// cancel_http_request: triggers the execution registered under `requestId`, if any.
core::Result<void> cancelHttpRequest(const std::string& requestId, HttpCancelRegistry& registry);

}  // namespace vexlo::host::http
