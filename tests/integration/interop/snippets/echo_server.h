// EchoServer: a loopback HTTP/1.1 server that records each request as the wire carried it (bodies
// with a length or chunked, "Expect: 100-continue" answered) and answers 200 "ok".
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vexlo::test {

struct EchoedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // de-chunked

  std::string header(const std::string& name) const;  // first value (any case), or ""
  bool hasHeader(const std::string& name) const;
};

class EchoServer {
 public:
  EchoServer();
  ~EchoServer();
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& pathAndQuery) const;
  std::vector<EchoedRequest> requests() const;

 private:
  void acceptLoop();
  void serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  bool stopping_ = false;
  mutable std::mutex mutex_;
  std::vector<EchoedRequest> requests_;
  std::vector<std::thread> threads_;
  std::thread acceptThread_;
};

}  // namespace vexlo::test
