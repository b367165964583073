// Spill files: creation in the spill directory, path validation, range reads, copy and delete.
#include "host/http/internal/spill_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/text/utf8.h"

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
core::Result<void> readExactly(int fd, char* out, std::size_t length, off_t offset) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd, out + done, length - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return core::fail(systemErrorText(errno));
    }
    if (n == 0) return core::fail("failed to fill whole buffer");
    done += static_cast<std::size_t>(n);
  }
  return {};
}

core::Result<std::string> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return core::fail(systemErrorText(errno));
  FdGuard guard{fd};
  std::string bytes;
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return core::fail(systemErrorText(errno));
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

core::Result<void> writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return core::fail(systemErrorText(errno));
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return {};
}

bool hasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

std::string writeFailure(const std::string& destPath, const std::string& reason) {
  return "Failed to write " + destPath + ": " + reason;
}

// Opens one level of our own spill directory below `parentFd`, creating it owner-only. An existing
// level is used only when it is a real directory (not a link), ours, and closed to everyone else:
// in a shared temporary directory another local user can create it first, to read the bodies
// spilled into it or to swap files under us. The checks run on the opened descriptor, so the
// name cannot be exchanged between check and use.
core::Result<int> openPrivateDirectory(int parentFd, const char* name, const std::string& shownPath) {
  if (::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST) {
    return core::fail("Failed to create response spill directory: " + systemErrorText(errno));
  }
  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int openError = errno;
    struct stat link {};
    if (::fstatat(parentFd, name, &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
      return core::fail("Failed to write response spill: " + shownPath + " is a symbolic link");
    }
    if (openError == ENOTDIR) return core::fail("Failed to write response spill: " + shownPath + " is not a directory");
    return core::fail("Failed to create response spill directory: " + systemErrorText(openError));
  }
  FdGuard guard{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return core::fail("Failed to write response spill: " + systemErrorText(errno));
  if (info.st_uid != ::geteuid()) {
    return core::fail("Failed to write response spill: " + shownPath + " belongs to another user");
  }
  if ((info.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return core::fail("Failed to write response spill: " + shownPath + " is open to other users (mode " + mode + ")");
  }
  guard.fd = -1;
  return fd;
}

// Writes a file the way a save must: into a new file beside the destination that is renamed over
// it only once complete, so a failure part-way (a read error of the source, a full disk) leaves
// the old file as it was. Saving through a symbolic link replaces the file it points to and keeps
// the link. `fill` writes the content and answers its own error text; every other failure is
// "Failed to write <destPath>: <reason>".
core::Result<void> saveFile(const std::string& destPath, const std::function<core::Result<void>(int fd)>& fill) {
  // The kernel would use the path only up to a NUL: a different file than the one named.
  if (hasNul(destPath)) return core::fail(writeFailure(destPath, systemErrorText(EINVAL)));
  fs::path target(destPath);
  struct stat link {};
  if (::lstat(destPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    int ignored = 0;
    const std::string resolved = canonicalText(target, ignored);
    if (!resolved.empty()) target = resolved;  // a dangling link is replaced itself
  }
  struct stat existing {};
  const bool replacing = ::stat(target.c_str(), &existing) == 0;
  if (replacing && S_ISDIR(existing.st_mode)) return core::fail(writeFailure(destPath, systemErrorText(EISDIR)));

  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%016llx",
                  static_cast<unsigned long long>(QRandomGenerator::global()->generate64()));
    // Built piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + std::string&&.
    std::string name = ".";
    name += target.filename().string();
    name += ".vexlo-";
    name += suffix;
    name += ".tmp";
    temporary = (directory / name).string();
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return core::fail(writeFailure(destPath, systemErrorText(errno)));
  }
  if (fd < 0) return core::fail(writeFailure(destPath, systemErrorText(EEXIST)));
  FdGuard guard{fd};
  const auto abandon = [&](std::string error) -> core::Result<void> {
    if (guard.fd >= 0) ::close(std::exchange(guard.fd, -1));
    ::unlink(temporary.c_str());
    return core::fail(std::move(error));
  };
  // A replaced file keeps its permissions (a private file stays private).
  if (replacing && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    return abandon(writeFailure(destPath, systemErrorText(errno)));
  }
  if (core::Result<void> filled = fill(fd); !filled) return abandon(filled.error());
  if (::close(std::exchange(guard.fd, -1)) != 0) return abandon(writeFailure(destPath, systemErrorText(errno)));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(writeFailure(destPath, systemErrorText(errno)));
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

core::Result<SpillFileHandle> createSpillFile() {
  const fs::path directory = spillDirectory();
  // The caller receives the path as text and hands it back to the spill commands: a path that
  // UTF-8 cannot carry could be neither reported nor deleted, so nothing is spilled there.
  if (!core::text::isValidUtf8(directory.string())) {
    return core::fail("Failed to write response spill: the temporary directory's path is not valid UTF-8 (" +
                      core::text::toValidUtf8(directory.string()) + ")");
  }
  const fs::path appDirectory = directory.parent_path();  // "zantro-vexlo", also ours
  const fs::path base = appDirectory.parent_path();       // the system temporary directory
  std::error_code ignored;
  fs::create_directories(base, ignored);  // a failure shows when the base is opened
  const int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return core::fail("Failed to create response spill directory: " + systemErrorText(errno));
  FdGuard baseGuard{baseFd};
  // The two levels of our own are private to the user: bodies may carry secrets.
  VEXLO_TRY_ASSIGN(const int appFd,
                   openPrivateDirectory(baseFd, appDirectory.filename().c_str(), appDirectory.string()));
  FdGuard appGuard{appFd};
  VEXLO_TRY_ASSIGN(const int spillFd, openPrivateDirectory(appFd, directory.filename().c_str(), directory.string()));
  FdGuard spillGuard{spillFd};

  // Two spills in the same nanosecond must not share a file.
  std::int64_t stamp = nanosecondsSinceEpoch();
  for (int attempt = 0; attempt < 1000; ++attempt, ++stamp) {
    const std::string name = "resp-" + std::to_string(stamp) + ".bin";
    const int fd = ::openat(spillFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return SpillFileHandle{fd, (directory / name).string()};
    if (errno != EEXIST) return core::fail("Failed to write response spill: " + systemErrorText(errno));
  }
  return core::fail("Failed to write response spill: " + systemErrorText(EEXIST));
}

core::Result<std::string> validateSpillPath(const std::string& spillPath) {
  int errorNumber = 0;
  const std::string directory = canonicalText(spillDirectory(), errorNumber);
  if (directory.empty()) return core::fail("Response spill directory unavailable: " + systemErrorText(errorNumber));
  // A NUL would cut the path short: the kernel would resolve a different file than the one named.
  const std::string file =
      spillPath.empty() || hasNul(spillPath) ? std::string() : canonicalText(spillPath, errorNumber);
  if (file.empty()) return core::fail("Invalid response spill path");

  const fs::path canonicalDirectory(directory), canonicalFile(file);
  auto dirIt = canonicalDirectory.begin();
  auto fileIt = canonicalFile.begin();
  for (; dirIt != canonicalDirectory.end(); ++dirIt, ++fileIt) {
    if (fileIt == canonicalFile.end() || *fileIt != *dirIt) {
      return core::fail("Response spill path is outside the allowed directory");
    }
  }
  const std::string name = canonicalFile.filename().string();
  const bool validUtf8 = core::text::isValidUtf8(name);
  // Spill files sit directly in the directory; nothing nested or non-regular is one.
  struct stat info {};
  const bool directChild = canonicalFile.parent_path() == canonicalDirectory;
  if (!validUtf8 || name.rfind("resp-", 0) != 0 || !directChild || ::stat(file.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    return core::fail("Invalid response spill file");
  }
  return file;
}

core::Result<EncodedBody> readResponseSpill(const std::string& spillPath, const std::string& contentType) {
  VEXLO_TRY_ASSIGN(const std::string path, validateSpillPath(spillPath));
  core::Result<std::string> bytes = readWholeFile(path);
  if (!bytes) return core::fail("Failed to read response spill: " + bytes.error());
  return decideBodyEncoding(*bytes, contentType);
}

core::Result<EncodedBody> readResponseSpillRange(const std::string& spillPath, std::uint64_t byteOffset,
                                                 std::uint64_t byteLength, const std::string& contentType) {
  VEXLO_TRY_ASSIGN(const std::string path, validateSpillPath(spillPath));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return core::fail("Failed to open response spill: " + systemErrorText(errno));
  FdGuard guard{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return core::fail("Failed to stat response spill: " + systemErrorText(errno));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0 || byteLength == 0) return EncodedBody{"", "utf8"};
  const std::uint64_t start = std::min(byteOffset, size);
  const std::uint64_t length = std::min(size - start, byteLength);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (core::Result<void> read = readExactly(fd, bytes.data(), bytes.size(), static_cast<off_t>(start)); !read) {
    return core::fail("Failed to read response spill range: " + read.error());
  }
  return decideBodyEncoding(bytes, contentType);
}

core::Result<void> writeResponseSpillToFile(const std::string& spillPath, const std::string& destPath) {
  VEXLO_TRY_ASSIGN(const std::string path, validateSpillPath(spillPath));
  // Copied in chunks so that saving a very large body does not need its size in memory; the
  // spill is opened before the destination is touched.
  const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (source < 0) return core::fail("Failed to read response spill: " + systemErrorText(errno));
  FdGuard sourceGuard{source};
  struct stat sourceInfo {};
  if (::fstat(source, &sourceInfo) != 0) return core::fail("Failed to read response spill: " + systemErrorText(errno));
  // Saving the spill over itself (by its own path, a link or another name of the same file) would
  // replace the body that the response still refers to.
  struct stat destInfo {};
  if (!hasNul(destPath) && ::stat(destPath.c_str(), &destInfo) == 0 && destInfo.st_dev == sourceInfo.st_dev &&
      destInfo.st_ino == sourceInfo.st_ino) {
    return core::fail(writeFailure(destPath, "the destination is the response spill file itself"));
  }
  return saveFile(destPath, [&](int dest) -> core::Result<void> {
    std::vector<char> chunk(1 << 20);
    while (true) {
      const ssize_t n = ::read(source, chunk.data(), chunk.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return core::fail("Failed to read response spill: " + systemErrorText(errno));
      }
      if (n == 0) return {};
      if (core::Result<void> written = writeAll(dest, chunk.data(), static_cast<std::size_t>(n)); !written) {
        return core::fail(writeFailure(destPath, written.error()));
      }
    }
  });
}

core::Result<void> deleteResponseSpill(const std::string& spillPath) {
  VEXLO_TRY_ASSIGN(const std::string path, validateSpillPath(spillPath));
  if (::unlink(path.c_str()) != 0) return core::fail("Failed to delete response spill: " + systemErrorText(errno));
  return {};
}

core::Result<void> writeTextFile(const std::string& path, const std::string& contents) {
  return saveFile(path, [&](int fd) -> core::Result<void> {
    if (core::Result<void> written = writeAll(fd, contents.data(), contents.size()); !written) {
      return core::fail(writeFailure(path, written.error()));
    }
    return {};
  });
}

}  // namespace vexlo::host::http
