// LoopbackHttpServer: a scripted HTTP/1.1 server on 127.0.0.1 for the engine's tests. Each
// connection runs the handler on its own thread, which writes raw bytes and may stall at will.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vexlo::test {

struct ReceivedRequest {
  std::string method;
  std::string target;                                        // as sent on the request line
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;

  // Values of `name` (case-insensitive), in order.
  std::vector<std::string> values(const std::string& name) const;
  std::string value(const std::string& name) const;  // first value or ""
  bool has(const std::string& name) const { return !values(name).empty(); }
};

class LoopbackHttpServer;

class ServerConnection {
 public:
  // Writes bytes; false when the peer is gone.
  bool write(const std::string& bytes);
  // Sleeps, returning early (false) when the server stops.
  bool pause(std::chrono::milliseconds duration);
  // Ends the response stream (a body without a length ends here).
  void finish();
  // A complete response with Content-Length.
  void respond(int status, const std::string& reason, const std::vector<std::pair<std::string, std::string>>& headers,
               const std::string& body);

 private:
  friend class LoopbackHttpServer;
  ServerConnection(int fd, LoopbackHttpServer& server) : fd_(fd), server_(server) {}
  int fd_;
  LoopbackHttpServer& server_;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<void(const ReceivedRequest&, ServerConnection&)>;
  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const;
  std::vector<ReceivedRequest> requests() const;
  int connectionCount() const { return connections_.load(); }

 private:
  friend class ServerConnection;
  void acceptLoop();
  void serve(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<ReceivedRequest> requests_;
  std::vector<int> openFds_;
  std::vector<std::thread> threads_;
  std::thread acceptThread_;
};

// A handler that waits while `hold` is set (or until the server stops) and then replies: a send
// stays in flight for as long as a test holds it.
inline LoopbackHttpServer::Handler replyWhenReleased(const std::atomic<bool>& hold, int status, std::string reason,
                                                     std::vector<std::pair<std::string, std::string>> headers,
                                                     std::string body) {
  return [&hold, status, reason = std::move(reason), headers = std::move(headers), body = std::move(body)](
             const ReceivedRequest&, ServerConnection& connection) {
    while (hold.load()) {
      if (!connection.pause(std::chrono::milliseconds(20))) return;
    }
    connection.respond(status, reason, headers, body);
  };
}

}  // namespace vexlo::test
