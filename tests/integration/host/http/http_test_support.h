// Helpers shared by the engine's integration tests: a bridge with the host's commands, request
// records, and running vexlo-cli.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

#include "core/json.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "support/test_env.h"

namespace vexlo::test {

// A request record with the usual defaults; `overrides` replaces members.
core::Json httpRequest(const std::string& method, const std::string& url,
                       const core::Json& overrides = core::Json::object());

// The host's real command table.
struct HostBridge {
  host::HostState state;
  host::Bridge bridge;
  HostBridge() { host::registerCommands(bridge, state); }

  host::CommandResult invoke(const std::string& command, const core::Json& args) {
    return bridge.invokeBlocking(command, args);
  }
  host::CommandResult execute(const core::Json& request, const std::string& requestId = "tab-1:1") {
    return invoke("execute_http", core::Json{{"req", request}, {"requestId", requestId}});
  }
};

// Runs `vexlo-cli invoke <command> <json>` from the build tree.
CliRun runCliInvoke(const std::string& command, const core::Json& args, const QStringList& extraEnvironment = {});

// Reads a whole file (empty when missing).
std::string readFile(const std::string& path);

}  // namespace vexlo::test
