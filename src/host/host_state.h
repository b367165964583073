// HostState: the small process-wide state shared by every window, each piece behind its own lock.
#pragma once

#include "host/app_menu.h"
#include "host/http/cancel_registry.h"
#include "host/secrets/credential_store.h"
#include "host/ui_zoom.h"

namespace vexlo::host {

struct HostState {
  UiZoom uiZoom;
  AppMenuState appMenu;  // holds the stored update version
  http::HttpCancelRegistry httpCancelRegistry;
  secrets::CredentialStore credentialStore;  // keeps no values: its job thread starts on first use
};

}  // namespace vexlo::host
