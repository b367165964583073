// Registration of every native command into the bridge, one call per host module.
#include "host/commands.h"

#include "host/app_menu.h"
#include "host/bridge.h"
#include "host/host_state.h"
#include "host/http/http_commands.h"
#include "host/internal/process_info.h"
#include "host/secrets/secret_commands.h"

namespace vexlo::host {

void registerCommands(Bridge& bridge, HostState& state) {
  registerProcessInfoCommands(bridge);
  registerAppMenuCommands(bridge, state.appMenu);
  http::registerHttpCommands(bridge, state.httpCancelRegistry);
  secrets::registerSecretCommands(bridge, state.credentialStore);
}

}  // namespace vexlo::host
