// ExchangeSession: runs request hops on one libcurl multi handle that a cancel wakes at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "host/http/cancel_registry.h"
#include "host/http/internal/body_sink.h"
#include "host/http/internal/request_builder.h"
#include "host/http/internal/response_head.h"

typedef void CURLM;

namespace vexlo::host::http {

struct HopOptions {
  std::uint64_t timeoutMs = 1;  // what is left of the exchange's total time
  bool verifyTls = true;
  bool followRedirects = true;  // stop right after a redirect head whose Location resolves
};

struct HopOutcome {
  enum class Kind { Completed, Redirect, Failed, Cancelled };
  Kind kind = Kind::Failed;
  ResponseHead head;
  std::chrono::steady_clock::time_point headTime;
  std::string error;              // Failed: the complete error text
  core::url::Url redirectTarget;  // Redirect: the resolved Location
};

class ExchangeSession {
 public:
  // One session per execution: no connection, cookie, DNS or TLS state outlives it.
  explicit ExchangeSession(CancelTokenPtr token);
  ~ExchangeSession();
  ExchangeSession(const ExchangeSession&) = delete;
  ExchangeSession& operator=(const ExchangeSession&) = delete;

  // Sends `request` and reads its response head and (unless it is a followed redirect) body.
  HopOutcome runHop(const PreparedRequest& request, const HopOptions& options, BodySink& sink);

 private:
  CancelTokenPtr token_;
  CURLM* multi_ = nullptr;
  std::string startFailure_;  // why libcurl is unusable for this session; every hop fails with it
};

// Redirect statuses that are followed when a Location is present.
bool isFollowedRedirectStatus(long status);

}  // namespace vexlo::host::http
