// `vexlo-cli invoke <command> '<json>'`: the bridge, headless.
#include "app/cli_invoke.h"

#include <cstdio>

#include "core/json.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"

namespace vexlo::cli {

int runInvoke(const QStringList& arguments) {
  if (arguments.isEmpty() || arguments.size() > 2) {
    std::fputs("usage: vexlo-cli invoke <command> ['<json arguments>']\n", stderr);
    return 2;
  }
  const std::string command = arguments.at(0).toStdString();
  core::Json args = core::Json::object();
  if (arguments.size() == 2) {
    try {
      args = core::Json::parse(arguments.at(1).toStdString());
    } catch (const core::Json::parse_error& error) {
      std::fprintf(stderr, "vexlo-cli: the arguments are not JSON: %s\n", error.what());
      return 2;
    }
    if (!args.is_object()) {
      std::fputs("vexlo-cli: the arguments must be a JSON object\n", stderr);
      return 2;
    }
  }

  host::HostState state;
  host::Bridge bridge;
  host::registerCommands(bridge, state);

  // Same path as a window's call: validated, then run on the bridge's worker pool.
  QFuture<host::CommandResult> future = bridge.invoke(command, std::move(args));
  future.waitForFinished();
  const host::CommandResult result = future.result();
  if (!result) {
    std::fprintf(stderr, "%s\n", result.error().c_str());
    return 1;
  }
  // Commands answer valid UTF-8; should one ever not, the bytes that are not UTF-8 become U+FFFD
  // rather than the tool aborting on an answer it cannot write.
  std::printf("%s\n", result->dump(-1, ' ', false, core::Json::error_handler_t::replace).c_str());
  return 0;
}

}  // namespace vexlo::cli
