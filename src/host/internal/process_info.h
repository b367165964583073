// Process information commands (`executable_path`).
#pragma once

namespace vexlo::host {
class Bridge;
void registerProcessInfoCommands(Bridge& bridge);
}  // namespace vexlo::host
