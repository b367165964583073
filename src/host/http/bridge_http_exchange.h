// BridgeHttpExchange: the send pipeline's way to the HTTP engine, through the command bridge.
#pragma once

#include "core/send/http_exchange.h"

namespace vexlo::host {
class Bridge;
}

namespace vexlo::host::http {

class BridgeHttpExchange final : public core::send::HttpExchange {
 public:
  explicit BridgeHttpExchange(Bridge& bridge) : bridge_(bridge) {}
  QCoro::Task<core::Result<core::Json>> execute(core::records::HttpRequestPayload request,
                                                std::string requestId) override;
  void cancel(const std::string& requestId) override;
  void deleteSpill(const std::string& spillPath) override;

 private:
  Bridge& bridge_;
};

}  // namespace vexlo::host::http
