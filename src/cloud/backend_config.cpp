// BackendConfig: build settings with environment overrides.
#include "cloud/backend_config.h"

#include <QtGlobal>

#ifndef VEXLO_BACKEND_URL
// Empty defaults when the build sets no value, so enabled() is false unless the environment
// supplies one.
#define VEXLO_BACKEND_URL ""
#endif
#ifndef VEXLO_BACKEND_KEY
#define VEXLO_BACKEND_KEY ""
#endif

namespace vexlo::cloud {

// Environment variables take precedence over the build values; with neither set, both fields stay
// empty.
BackendConfig BackendConfig::fromBuildAndEnvironment() {
  BackendConfig config;
  config.url = qEnvironmentVariable("VEXLO_BACKEND_URL", QStringLiteral(VEXLO_BACKEND_URL));
  config.publicKey = qEnvironmentVariable("VEXLO_BACKEND_KEY", QStringLiteral(VEXLO_BACKEND_KEY));
  while (config.url.endsWith(QLatin1Char('/'))) config.url.chop(1);
  return config;
}

}  // namespace vexlo::cloud
