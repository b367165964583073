// A minimal single-threaded loopback HTTP/1.1 server for the engine's benchmarks: serves
// /small (a short JSON body), /bytes/<n> (n zero bytes, streamed) and /idle (never answers).
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vexlo::bench {

class BenchServer {
 public:
  explicit BenchServer(int port = 0);
  ~BenchServer();
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  // Requests whose head has been read (for waiting until a request is in flight).
  int requestsSeen() const { return requests_.load(); }
  void serveForever();  // blocks (for the scripted comparison)

 private:
  void loop();
  void serveConnection(int fd);
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace vexlo::bench
