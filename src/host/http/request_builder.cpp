// Request preparation: method and header checks, URL parsing, raw/urlencoded/multipart bodies.
#include "host/http/internal/request_builder.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "core/url/percent_encoding.h"
#include "host/http/internal/mime_types.h"
#include "host/http/internal/spill_store.h"

namespace vexlo::host::http {

namespace {

// Quoted-string content of a part name or file name: the characters that would end the quoted
// string or the header line are percent-encoded, as browsers do.
std::string escapeMultipartName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out;
}

// Closes a descriptor when it goes out of scope.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads a file part whole, in chunks, checking the cancel between them: a large file (or one that
// is slow to read, such as a pipe or a network mount) is part of the cancellable work. Waiting for
// data is bounded so that a cancel is seen even while nothing arrives. Answers the OS error text;
// after a cancel the text does not matter (the execution answers the cancel).
core::Result<std::string> readFileBytes(const std::string& path, const CancelToken& cancel) {
  // The kernel would read the path only up to a NUL: a different file than the one named.
  if (path.find('\0') != std::string::npos) return core::fail(systemErrorText(EINVAL));
  // Non-blocking open: opening a pipe must not wait for a writer either.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return core::fail(systemErrorText(errno));
  FdGuard guard{fd};
  constexpr std::size_t kChunk = 1 << 20;
  std::string bytes;
  while (true) {
    if (cancel.triggered()) return core::fail("cancelled");
    const std::size_t used = bytes.size();
    bytes.resize(used + kChunk);
    const ssize_t n = ::read(fd, bytes.data() + used, kChunk);
    const int readError = errno;
    bytes.resize(used + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0) continue;
    if (n == 0) return bytes;
    if (readError == EINTR) continue;
    if (readError != EAGAIN) return core::fail(systemErrorText(readError));
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 50) < 0 && errno != EINTR) return core::fail(systemErrorText(errno));
  }
}

std::string fileNameOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (name.empty() || name == "." || name == ".." || !core::text::isValidUtf8(name)) return "file";
  return name;
}

core::Result<void> buildMultipart(const std::vector<FormPart>& parts, const CancelToken& cancel,
                                  PreparedRequest& request) {
  const std::string boundary = newMultipartBoundary();
  std::string body;
  for (const FormPart& part : parts) {
    body += "--" + boundary + "\r\n";
    if (part.type == "file") {
      if (!part.filePath) return core::fail("form-data file part '" + part.key + "' is missing filePath");
      core::Result<std::string> bytes = readFileBytes(*part.filePath, cancel);
      if (!bytes) return core::fail("Failed to read file " + *part.filePath + ": " + bytes.error());
      const std::string fileName = fileNameOf(*part.filePath);
      body += "Content-Disposition: form-data; name=\"" + escapeMultipartName(part.key) + "\"; filename=\"" +
              escapeMultipartName(fileName) + "\"\r\n";
      body += "Content-Type: " + mediaTypeForFileName(fileName) + "\r\n\r\n";
      body += *bytes;
    } else {
      body += "Content-Disposition: form-data; name=\"" + escapeMultipartName(part.key) + "\"\r\n\r\n";
      body += part.value;
    }
    body += "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
  request.hasBody = true;
  request.body = std::move(body);
  return {};
}

}  // namespace

bool isTokenChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~': return true;
    default: return false;
  }
}

bool isValidMethod(const std::string& method) {
  if (method.empty()) return false;
  for (unsigned char c : method) {
    if (!isTokenChar(c)) return false;
  }
  return true;
}

bool isValidHeaderName(const std::string& name) { return isValidMethod(name); }

bool isValidHeaderValue(const std::string& value) {
  for (unsigned char c : value) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

std::string newMultipartBoundary() {
  char text[4 * 17];
  QRandomGenerator* random = QRandomGenerator::system();
  std::snprintf(
      text, sizeof text, "%016llx-%016llx-%016llx-%016llx", static_cast<unsigned long long>(random->generate64()),
      static_cast<unsigned long long>(random->generate64()), static_cast<unsigned long long>(random->generate64()),
      static_cast<unsigned long long>(random->generate64()));
  return text;
}

core::Result<PreparedRequest> prepareRequest(const HttpRequestPayload& payload, const CancelToken& cancel) {
  PreparedRequest request;
  if (!isValidMethod(payload.method)) return core::fail("Unsupported method: " + payload.method);
  request.method = payload.method;

  core::Result<core::url::Url> parsed = core::url::parse(payload.url);
  if (!parsed || !parsed->hasHost() || parsed->host.empty())
    return core::fail("builder error: relative URL without a base");
  if (parsed->scheme != "http" && parsed->scheme != "https") {
    return core::fail("builder error for url (" + parsed->href() + "): URL scheme is not allowed");
  }
  request.url = std::move(*parsed);

  for (const HeaderPair& header : payload.headers) {
    if (core::text::isUnicodeBlank(header.first)) continue;
    if (!isValidHeaderName(header.first)) return core::fail("builder error: invalid HTTP header name");
    if (!isValidHeaderValue(header.second)) return core::fail("builder error: failed to parse header value");
    request.headers.push_back(header);
  }

  if (payload.bodyMode == "raw") {
    request.hasBody = true;
    request.body = payload.rawBody.value_or(std::string());
  } else if (payload.bodyMode == "urlencoded") {
    request.hasBody = true;
    request.body = core::url::serializeFormUrlencoded(payload.urlencoded.value_or(std::vector<HeaderPair>{}));
    if (!hasHeader(request.headers, "Content-Type")) {
      request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
  } else if (payload.bodyMode == "form-data") {
    VEXLO_TRY(buildMultipart(payload.formData.value_or(std::vector<FormPart>{}), cancel, request));
  }

  if (!hasHeader(request.headers, "User-Agent")) request.headers.emplace_back("User-Agent", kDefaultUserAgent);
  if (!hasHeader(request.headers, "Accept")) request.headers.emplace_back("Accept", "*/*");
  return request;
}

}  // namespace vexlo::host::http
