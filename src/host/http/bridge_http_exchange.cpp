// BridgeHttpExchange: execute_http, cancel_http_request and delete_response_spill through the bridge.
#include "host/http/bridge_http_exchange.h"

#include <QCoroFuture>

#include "host/bridge.h"

namespace vexlo::host::http {

QCoro::Task<core::Result<core::Json>> BridgeHttpExchange::execute(core::records::HttpRequestPayload request,
                                                                  std::string requestId) {
  core::Json args = core::Json::object();
  args["req"] = core::records::toJson(request);
  args["requestId"] = std::move(requestId);
  co_return co_await bridge_.invoke("execute_http", std::move(args));
}

void BridgeHttpExchange::cancel(const std::string& requestId) {
  // The cancel runs inside invoke on this thread; its answer is of no interest.
  (void)bridge_.invoke("cancel_http_request", core::Json{{"requestId", requestId}});
}

void BridgeHttpExchange::deleteSpill(const std::string& spillPath) {
  (void)bridge_.invoke("delete_response_spill", core::Json{{"spillPath", spillPath}});
}

}  // namespace vexlo::host::http
