// Spill files: creation in the spill directory, path validation, range reads, copy and delete.
#include "host/http/spill_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vexlo::host::http {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

std::string canonicalText(const fs::path& path, int& errorNumber) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) {
    errorNumber = errno;
    return {};
  }
  std::string text(resolved);
  std::free(resolved);
  return text;
}

std::int64_t nanosecondsSinceEpoch() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  return nanos < 0 ? 0 : nanos;
}

// Reads exactly `length` bytes at `offset`; errno-style failure or "failed to fill whole buffer"
// when the file ended early.
Result<void> readExactly(int fd, char* out, std::size_t length, off_t offset) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd, out + done, length - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemErrorText(errno));
    }
    if (n == 0) return fail("failed to fill whole buffer");
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Result<std::string> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail(systemErrorText(errno));
  FdGuard guard{fd};
  std::string bytes;
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemErrorText(errno));
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

Result<void> writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemErrorText(errno));
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

std::string systemErrorText(int errorNumber) {
  return std::generic_category().message(errorNumber) + " (os error " + std::to_string(errorNumber) + ")";
}

std::string spillDirectory() {
  // TMPDIR as given (it need not exist yet; the first spill creates it), else /tmp. Unlike
  // QDir::tempPath(), a missing TMPDIR never turns into a path relative to the working directory.
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
  return (base / kSpillRelativeDirectory).string();
}

Result<SpillFileHandle> createSpillFile() {
  const fs::path directory = spillDirectory();
  std::error_code error;
  fs::create_directories(directory.parent_path().parent_path(), error);
  // The two levels of our own are private to the user: bodies may carry secrets.
  for (const fs::path& level : {directory.parent_path(), directory}) {
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      return fail("Failed to create response spill directory: " + systemErrorText(errno));
    }
  }
  // Two spills in the same nanosecond must not share a file.
  std::int64_t stamp = nanosecondsSinceEpoch();
  for (int attempt = 0; attempt < 1000; ++attempt, ++stamp) {
    const std::string path = (directory / ("resp-" + std::to_string(stamp) + ".bin")).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return SpillFileHandle{fd, path};
    if (errno != EEXIST) return fail("Failed to write response spill: " + systemErrorText(errno));
  }
  return fail("Failed to write response spill: " + systemErrorText(EEXIST));
}

Result<std::string> validateSpillPath(const std::string& spillPath) {
  int errorNumber = 0;
  const std::string directory = canonicalText(spillDirectory(), errorNumber);
  if (directory.empty()) return fail("Response spill directory unavailable: " + systemErrorText(errorNumber));
  const std::string file = spillPath.empty() ? std::string() : canonicalText(spillPath, errorNumber);
  if (file.empty()) return fail("Invalid response spill path");

  const fs::path canonicalDirectory(directory), canonicalFile(file);
  auto dirIt = canonicalDirectory.begin();
  auto fileIt = canonicalFile.begin();
  for (; dirIt != canonicalDirectory.end(); ++dirIt, ++fileIt) {
    if (fileIt == canonicalFile.end() || *fileIt != *dirIt) {
      return fail("Response spill path is outside the allowed directory");
    }
  }
  const std::string name = canonicalFile.filename().string();
  const bool validUtf8 = isValidUtf8(name);
  // Spill files sit directly in the directory; nothing nested or non-regular is one.
  struct stat info {};
  const bool directChild = canonicalFile.parent_path() == canonicalDirectory;
  if (!validUtf8 || name.rfind("resp-", 0) != 0 || !directChild || ::stat(file.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    return fail("Invalid response spill file");
  }
  return file;
}

Result<EncodedBody> readResponseSpill(const std::string& spillPath, const std::string& contentType) {
  Result<std::string> path = validateSpillPath(spillPath);
  if (!path) return fail(path.error());
  Result<std::string> bytes = readWholeFile(*path);
  if (!bytes) return fail("Failed to read response spill: " + bytes.error());
  return decideBodyEncoding(*bytes, contentType);
}

Result<EncodedBody> readResponseSpillRange(const std::string& spillPath, std::uint64_t byteOffset,
                                           std::uint64_t byteLength, const std::string& contentType) {
  Result<std::string> path = validateSpillPath(spillPath);
  if (!path) return fail(path.error());
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail("Failed to open response spill: " + systemErrorText(errno));
  FdGuard guard{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("Failed to stat response spill: " + systemErrorText(errno));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0 || byteLength == 0) return EncodedBody{"", "utf8"};
  const std::uint64_t start = std::min(byteOffset, size);
  const std::uint64_t length = std::min(size - start, byteLength);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (::lseek(fd, static_cast<off_t>(start), SEEK_SET) < 0) {
    return fail("Failed to seek response spill: " + systemErrorText(errno));
  }
  if (Result<void> read = readExactly(fd, bytes.data(), bytes.size(), static_cast<off_t>(start)); !read) {
    return fail("Failed to read response spill range: " + read.error());
  }
  return decideBodyEncoding(bytes, contentType);
}

Result<void> writeResponseSpillToFile(const std::string& spillPath, const std::string& destPath) {
  Result<std::string> path = validateSpillPath(spillPath);
  if (!path) return fail(path.error());
  // Copied in chunks so that saving a very large body does not need its size in memory; the
  // spill is opened before the destination is touched.
  const int source = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (source < 0) return fail("Failed to read response spill: " + systemErrorText(errno));
  FdGuard sourceGuard{source};
  const int dest = ::open(destPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (dest < 0) return fail("Failed to write " + destPath + ": " + systemErrorText(errno));
  FdGuard destGuard{dest};
  std::vector<char> chunk(1 << 20);
  while (true) {
    const ssize_t n = ::read(source, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("Failed to read response spill: " + systemErrorText(errno));
    }
    if (n == 0) break;
    if (Result<void> written = writeAll(dest, chunk.data(), static_cast<std::size_t>(n)); !written) {
      return fail("Failed to write " + destPath + ": " + written.error());
    }
  }
  destGuard.fd = -1;
  if (::close(dest) != 0) return fail("Failed to write " + destPath + ": " + systemErrorText(errno));
  return {};
}

Result<void> deleteResponseSpill(const std::string& spillPath) {
  Result<std::string> path = validateSpillPath(spillPath);
  if (!path) return fail(path.error());
  if (::unlink(path->c_str()) != 0) return fail("Failed to delete response spill: " + systemErrorText(errno));
  return {};
}

Result<void> writeTextFile(const std::string& path, const std::string& contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("Failed to write " + path + ": " + systemErrorText(errno));
  FdGuard guard{fd};
  if (Result<void> written = writeAll(fd, contents.data(), contents.size()); !written) {
    return fail("Failed to write " + path + ": " + written.error());
  }
  guard.fd = -1;
  if (::close(fd) != 0) return fail("Failed to write " + path + ": " + systemErrorText(errno));
  return {};
}

}  // namespace vexlo::host::http
