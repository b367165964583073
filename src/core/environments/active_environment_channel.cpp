// The process-wide channel of active-environment changes.
#include "core/environments/active_environment_channel.h"

namespace vexlo::core::environments {

ActiveEnvironmentChannel& ActiveEnvironmentChannel::instance() {
  // Never destroyed: windows may still disconnect from it while the process ends.
  static auto* const channel = new ActiveEnvironmentChannel();
  return *channel;
}

}  // namespace vexlo::core::environments
