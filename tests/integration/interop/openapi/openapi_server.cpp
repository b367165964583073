// OpenApiServer: pages by path on the loopback HTTP server.
#include "integration/interop/openapi/openapi_server.h"

namespace vexlo::test {

// The handler uses pages_, which is declared before server_ and so is built first. The map is
// therefore complete before any request can arrive.
OpenApiServer::OpenApiServer(std::map<std::string, Page> pages)
    : pages_(std::move(pages)), server_([this](const ReceivedRequest& request, ServerConnection& connection) {
        // An exact match on the whole target, query included, so "/docs?x" would get a 404.
        const auto page = pages_.find(request.target);
        if (page == pages_.end()) {
          connection.respond(404, "Not Found", {{"Content-Type", "text/plain"}}, "");
          return;
        }
        std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", page->second.contentType}};
        // Only pages with a location send the header, which is how a redirect page is written.
        if (!page->second.location.empty()) headers.emplace_back("Location", page->second.location);
        // Every status is sent with the reason phrase "Page".
        connection.respond(page->second.status, "Page", headers, page->second.body);
      }) {}

std::string OpenApiServer::origin() const {
  // Drops the final '/' of the root URL, leaving scheme, host and port.
  std::string base = server_.url("/");
  base.pop_back();
  return base;
}

std::vector<std::string> OpenApiServer::targets() const {
  std::vector<std::string> out;
  for (const ReceivedRequest& request : server_.requests()) out.push_back(request.target);
  return out;
}

std::string smallDocument(const std::string& title) {
  return R"({"openapi": "3.0.3", "info": {"title": ")" + title + R"("}, "servers": [{"url": "/api"}],
    "paths": {"/users/{id}": {"get": {"tags": ["Users"], "summary": "Get a user", "parameters": [
      {"in": "path", "name": "id", "schema": {"type": "string"}},
      {"in": "query", "name": "limit", "schema": {"type": "integer"}}]}}}})";
}

}  // namespace vexlo::test
