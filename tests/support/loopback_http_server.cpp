// LoopbackHttpServer: accept loop, request parsing (Content-Length bodies) and connection threads.
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vexlo::test {

namespace {

// Lowercases byte by byte through unsigned char, because std::tolower is undefined for negative
// char values such as bytes above 127.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Parses one request and leaves any bytes received beyond it in `buffer` for the next call on the
// same connection; returns false when recv reports a closed peer or an error before the request is
// complete.
bool readRequest(int fd, std::string& buffer, ReceivedRequest& request) {
  std::size_t headEnd;
  // A head that arrives over several packets is joined here until the blank line that ends it is
  // buffered.
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    char chunk[65536];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  const std::string head = buffer.substr(0, headEnd);
  // Drops the head and its four-byte terminator, so the buffer now starts at the body.
  buffer.erase(0, headEnd + 4);
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t firstSpace = requestLine.find(' ');
  const std::size_t lastSpace = requestLine.rfind(' ');
  request.method = requestLine.substr(0, firstSpace);
  // The target is whatever lies between the first and last space: "GET /a?b HTTP/1.1" gives method
  // "GET" and target "/a?b".
  request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  // Each pass takes the text after the previous CRLF; the last header has no CRLF inside `head`,
  // so it runs to the end and the loop stops.
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    request.headers.emplace_back(line.substr(0, colon), value);
  }
  const std::string length = request.value("Content-Length");
  // Without Content-Length the body is empty.
  const std::size_t bodyLength = length.empty() ? 0 : std::stoul(length);
  // Bytes already buffered beyond the body stay for the next request.
  while (buffer.size() < bodyLength) {
    char chunk[65536];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  request.body = buffer.substr(0, bodyLength);
  buffer.erase(0, bodyLength);
  return true;
}

}  // namespace

// Both names are lowercased, so "content-length" matches "Content-Length"; repeated headers come
// back in the order they arrived.
std::vector<std::string> ReceivedRequest::values(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& [key, value] : headers) {
    if (lower(key) == lower(name)) out.push_back(value);
  }
  return out;
}

std::string ReceivedRequest::value(const std::string& name) const {
  const std::vector<std::string> all = values(name);
  return all.empty() ? std::string() : all.front();
}

// send may accept only part of the bytes, so it loops; MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE.
bool ServerConnection::write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Waits on the server's condition variable, so the destructor's notify_all ends the wait at once;
// returns true only when the whole duration passed.
bool ServerConnection::pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(server_.mutex_);
  return !server_.stopped_.wait_for(lock, duration, [this] { return server_.stopping_.load(); });
}

// Only the write side is closed: the client sees end of stream, and serve closes the socket later.
void ServerConnection::finish() { ::shutdown(fd_, SHUT_WR); }

void ServerConnection::respond(int status, const std::string& reason,
                               const std::vector<std::pair<std::string, std::string>>& headers,
                               const std::string& body) {
  // An empty reason still leaves the space after the code: "HTTP/1.1 204 \r\n".
  std::string head = "HTTP/1.1 " + std::to_string(status) + (reason.empty() ? " " : " " + reason) + "\r\n";
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  // Content-Length always comes from the body size, in addition to the given headers.
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  write(head + body);
}

// The zeroed address has port 0, so the kernel picks a free port, which getsockname reads back.
LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listenFd_, 128);
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

// Open sockets are shut down under the lock so blocked recv calls return; notify_all ends pauses;
// shutting down the listening socket makes accept4 fail. The accept thread is joined before the
// connection threads because it may still append to threads_.
LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
  ::shutdown(listenFd_, SHUT_RDWR);
  ::close(listenFd_);
  acceptThread_.join();
  for (std::thread& thread : threads_) thread.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::acceptLoop() {
  while (!stopping_) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_) return;
      continue;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Checking stopping_ under the destructor's lock ensures no socket is added after the
    // destructor shut them all down.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    // Counts every accepted connection and is never decremented.
    ++connections_;
    openFds_.push_back(fd);
    threads_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackHttpServer::serve(int fd) {
  std::string buffer;
  ServerConnection connection(fd, *this);
  while (!stopping_) {
    ReceivedRequest request;
    if (!readRequest(fd, buffer, request)) break;
    {
      // The request is recorded before the handler runs, so a test sees it while the handler
      // stalls.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    handler_(request, connection);
    if (lower(request.value("Connection")) == "close") break;
  }
  // The descriptor leaves openFds_ before it is closed, so the destructor never shuts down a
  // reused descriptor number.
  std::lock_guard lock(mutex_);
  openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
  ::close(fd);
}

}  // namespace vexlo::test
