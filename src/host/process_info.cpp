// `executable_path`: the running program file's path as text.
#include "host/internal/process_info.h"

#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include <QString>

#include "host/bridge.h"

namespace vexlo::host {

namespace {

core::Result<std::string> runningExecutablePath() {
  // Read the kernel's link rather than argv[0]: the command works the same however we were started.
  std::string buffer(PATH_MAX, '\0');
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length < 0) return core::fail(std::strerror(errno));
  buffer.resize(static_cast<std::size_t>(length));
  // Bytes that are not UTF-8 become U+FFFD, as a lossy conversion of the path would.
  return QString::fromUtf8(buffer.data(), static_cast<qsizetype>(buffer.size())).toStdString();
}

}  // namespace

void registerProcessInfoCommands(Bridge& bridge) {
  bridge.add("executable_path", {}, [](const core::Json&, const CommandContext&) -> CommandResult {
    VEXLO_TRY_ASSIGN(std::string path, runningExecutablePath());
    return core::Json(std::move(path));
  });
}

}  // namespace vexlo::host
