// A loopback server that answers by path, for the OpenAPI loader's tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/loopback_http_server.h"

namespace vexlo::test {

struct Page {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::string location = {};  // a Location header when not empty
};

// Serves `pages` by request target; anything else is 404 with an empty body. Every request is
// recorded by the underlying server.
class OpenApiServer {
 public:
  explicit OpenApiServer(std::map<std::string, Page> pages);
  std::string url(const std::string& path = "/") const { return server_.url(path); }
  std::string origin() const;
  // Request targets in the order they arrived.
  std::vector<std::string> targets() const;
  std::vector<ReceivedRequest> requests() const { return server_.requests(); }

 private:
  std::map<std::string, Page> pages_;
  LoopbackHttpServer server_;
};

// A small OpenAPI 3 document whose only server URL is relative.
std::string smallDocument(const std::string& title = "Loopback API");

}  // namespace vexlo::test
