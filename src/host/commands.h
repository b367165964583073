// Registration of every native command into the bridge.
#pragma once

namespace vexlo::host {

class Bridge;
struct HostState;

void registerCommands(Bridge& bridge, HostState& state);

}  // namespace vexlo::host
