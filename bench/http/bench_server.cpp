// BenchServer: sequential connections, one thread; idle requests park until the client leaves.
#include "http/bench_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

namespace vexlo::bench {

// The server listens on loopback only; with port 0 the kernel picks a free port, and getsockname
// reads it back into port_.
BenchServer::BenchServer(int port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listenFd_, 512);
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // A background accept thread starts only when port 0 was requested; with a fixed port,
  // serveForever must be called to serve.
  if (port == 0) thread_ = std::thread([this] { loop(); });
}

// Shutting down and closing the listening socket makes a blocked accept4 fail, so the loop sees
// stopping_ and exits; parked /idle connections notice stopping_ within one 50 ms poll.
BenchServer::~BenchServer() {
  stopping_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);
  ::close(listenFd_);
  if (thread_.joinable()) thread_.join();
}

std::string BenchServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void BenchServer::serveForever() { loop(); }

void BenchServer::loop() {
  while (!stopping_) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    // A failed accept is retried; during teardown the while condition ends the loop instead.
    if (fd < 0) continue;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Idle requests must not block the next connection (the cancel benchmark needs both).
    std::thread([this, fd] { serveConnection(fd); }).detach();
  }
}

// Reads until a blank line ends a request head; bytes after it stay in the buffer as the start of
// the next request on the same connection.
void BenchServer::serveConnection(int fd) {
  std::string buffer;
  char chunk[16384];
  while (true) {
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      // Zero means the peer closed and a negative value means an error; either way the connection
      // ends.
      if (n <= 0) {
        ::close(fd);
        return;
      }
      buffer.append(chunk, static_cast<std::size_t>(n));
    }
    const std::string head = buffer.substr(0, end);
    buffer.erase(0, end + 4);
    ++requests_;
    // The path is the text between the first two spaces: "GET /bytes/1024 HTTP/1.1" gives
    // "/bytes/1024".
    const std::size_t pathStart = head.find(' ') + 1;
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    if (path == "/idle") {
      pollfd waiting{fd, POLLIN, 0};
      // Polls in 50 ms steps until the client sends data or closes (either raises POLLIN) or the
      // server stops; the request is never answered.
      while (!stopping_ && ::poll(&waiting, 1, 50) == 0) {
      }
      ::close(fd);
      return;
    }
    if (path.rfind("/bytes/", 0) == 0) {
      // substr(7) skips "/bytes/", so "/bytes/1024" streams 1,024 zero bytes.
      const unsigned long long total = std::stoull(path.substr(7));
      const std::string response =
          "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(total) +
          "\r\n\r\n";
      if (::send(fd, response.data(), response.size(), MSG_NOSIGNAL) < 0) break;
      // One shared 1 MiB zero buffer is sent repeatedly in pieces of at most 1 MiB: 3,000,000
      // bytes means asking for 1,048,576, 1,048,576 and then 902,848.
      static const std::vector<char> zeros(1 << 20, '\0');
      unsigned long long sent = 0;
      while (sent < total) {
        const std::size_t piece = static_cast<std::size_t>(std::min<unsigned long long>(zeros.size(), total - sent));
        const ssize_t n = ::send(fd, zeros.data(), piece, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<unsigned long long>(n);
      }
      // The connection stays open for the next request.
      continue;
    }
    // Every other path gets this reply; Content-Length 27 is the exact length of the JSON body.
    static const std::string small =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
        "27\r\n\r\n{\"ok\":true,\"items\":[1,2,3]}";
    if (::send(fd, small.data(), small.size(), MSG_NOSIGNAL) < 0) break;
  }
  ::close(fd);
}

}  // namespace vexlo::bench
