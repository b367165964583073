// BackendConfig: the backend project's address and public key (build settings, overridable by environment).
#pragma once

#include <QString>

namespace vexlo::cloud {

struct BackendConfig {
  QString url;        // e.g. https://<project>.supabase.co, without a trailing slash
  QString publicKey;  // the project's anon key

  // Without both settings the cloud features are off and everything works locally.
  bool enabled() const { return !url.isEmpty() && !publicKey.isEmpty(); }

  // The build settings, overridden by VEXLO_BACKEND_URL / VEXLO_BACKEND_KEY when those are set
  // (tests and development point the app at the local stand-in this way).
  static BackendConfig fromBuildAndEnvironment();
};

}  // namespace vexlo::cloud
