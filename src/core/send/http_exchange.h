// HttpExchange: how the send pipeline reaches execute_http, cancel_http_request and delete_response_spill.
#pragma once

#include <QCoroTask>

#include <string>

#include "core/json.h"
#include "core/records/http_payload.h"
#include "core/result.h"

namespace vexlo::core::send {

// The host supplies the bridge-backed exchange; core only knows these three commands' shapes.
class HttpExchange {
 public:
  virtual ~HttpExchange() = default;
  // The response record as execute_http answers it (not yet normalised), or its error text
  // ("REQUEST_CANCELLED" after a cancel).
  virtual QCoro::Task<Result<Json>> execute(records::HttpRequestPayload request, std::string requestId) = 0;
  // Fire and forget: the outcome of a cancel or of a spill deletion changes nothing for the caller.
  virtual void cancel(const std::string& requestId) = 0;
  virtual void deleteSpill(const std::string& spillPath) = 0;
};

}  // namespace vexlo::core::send
