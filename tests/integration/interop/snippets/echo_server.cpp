// EchoServer: accept loop, request reading (length, chunked, 100-continue) and the fixed answer.
#include "integration/interop/snippets/echo_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace vexlo::test {
namespace {

// Characters are cast to unsigned char because passing a negative char to std::tolower is
// undefined.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Keeps bytes received past what was asked for. The start of a body that arrives with the head is
// then still there for readExactly.
class Reader {
 public:
  explicit Reader(int fd) : fd_(fd) {}
  // Bytes up to and including `delimiter`.
  bool readUntil(const std::string& delimiter, std::string& out) {
    std::size_t at;
    // Returns false when the peer closes or the receive timeout hits before the delimiter appears.
    while ((at = buffer_.find(delimiter)) == std::string::npos)
      if (!fill()) return false;
    out = buffer_.substr(0, at + delimiter.size());
    buffer_.erase(0, at + delimiter.size());
    return true;
  }
  bool readExactly(std::size_t n, std::string& out) {
    while (buffer_.size() < n)
      if (!fill()) return false;
    out = buffer_.substr(0, n);
    buffer_.erase(0, n);
    return true;
  }

 private:
  // recv returns 0 when the peer closes and -1 on an error or SO_RCVTIMEO timeout. Either ends the
  // read.
  bool fill() {
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  int fd_;
  std::string buffer_;
};

// Loops over partial sends and gives up quietly on an error. MSG_NOSIGNAL makes a closed peer
// return an error instead of raising SIGPIPE in the test process.
void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string EchoedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (lower(key) == lower(name)) return value;
  return {};
}

bool EchoedRequest::hasHeader(const std::string& name) const {
  for (const auto& header : headers)
    if (lower(header.first) == lower(name)) return true;
  return false;
}

EchoServer::EchoServer() {
  // The address stays zeroed apart from family and host, so port 0 lets the kernel pick a free
  // port. getsockname then reads that port back.
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listenFd_, 64);
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, after port_ is known.
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

EchoServer::~EchoServer() {
  {
    // stopping_ is set under the lock that acceptLoop holds while checking it.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ::shutdown(listenFd_, SHUT_RDWR);
  ::close(listenFd_);
  // The accept thread is joined before threads_ is walked, because acceptLoop appends to it. Serve
  // threads end when their client closes or after the 20 s receive timeout.
  acceptThread_.join();
  for (std::thread& thread : threads_) thread.join();
}

std::string EchoServer::url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

std::vector<EchoedRequest> EchoServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void EchoServer::acceptLoop() {
  while (true) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    // The lock covers the stop check and the emplace into threads_, so the destructor never joins
    // while the vector grows.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      if (fd >= 0) ::close(fd);
      return;
    }
    // An accept failure that is not a stop is retried.
    if (fd < 0) continue;
    // A snippet's tool sends one request and waits for the answer; the connection then closes.
    timeval timeout{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    threads_.emplace_back([this, fd] { serve(fd); });
  }
}

void EchoServer::serve(int fd) {
  Reader reader(fd);
  EchoedRequest request;
  std::string head;
  if (!reader.readUntil("\r\n\r\n", head)) {
    ::close(fd);
    return;
  }
  // The request line is split at its first and last space. For example, "GET /a?b HTTP/1.1" gives
  // method "GET" and target "/a?b".
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t firstSpace = requestLine.find(' ');
  const std::size_t lastSpace = requestLine.rfind(' ');
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  // Walks the header lines after the request line. The empty line that ends the head has lineEnd
  // == start, which ends the loop. Lines without a colon are skipped, and values lose surrounding
  // spaces and tabs.
  while (true) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    if (lineEnd == std::string::npos || lineEnd == start) break;
    const std::string line = head.substr(start, lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    request.headers.emplace_back(line.substr(0, colon), value);
  }
  // The interim answer is sent before the body is read. A client that waits for it would otherwise
  // hold the body back.
  if (lower(request.header("Expect")) == "100-continue") writeAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
  bool complete = true;
  if (lower(request.header("Transfer-Encoding")).find("chunked") != std::string::npos) {
    while (true) {
      std::string sizeLine, chunk, crlf;
      if (!reader.readUntil("\r\n", sizeLine)) {
        complete = false;
        break;
      }
      // The size is hex, and strtoul stops at the CR or at a ';' extension. For example, "1a\r\n"
      // gives 26.
      const std::size_t size = std::strtoul(sizeLine.c_str(), nullptr, 16);
      if (size == 0) {
        std::string trailer;
        // One more line is read after the zero chunk.
        reader.readUntil("\r\n", trailer);
        break;
      }
      if (!reader.readExactly(size, chunk) || !reader.readExactly(2, crlf)) {
        complete = false;
        break;
      }
      request.body += chunk;
    }
  } else if (request.hasHeader("Content-Length")) {
    // Decimal length. A request with neither chunking nor Content-Length gets an empty body.
    complete = reader.readExactly(std::strtoul(request.header("Content-Length").c_str(), nullptr, 10), request.body);
  }
  // An incomplete request is neither recorded nor answered, so the test sees no request for it.
  if (complete) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    // HEAD gets no body, though the header still announces 2 bytes.
    const std::string body = request.method == "HEAD" ? "" : "ok";
    writeAll(fd,
             "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\n" + body);
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

}  // namespace vexlo::test
