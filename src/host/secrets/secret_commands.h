// Registration of the secret commands (secret_set, secret_get, secret_delete) in the bridge.
#pragma once

namespace vexlo::host {
class Bridge;
}

namespace vexlo::host::secrets {

class CredentialStore;

void registerSecretCommands(Bridge& bridge, CredentialStore& store);

}  // namespace vexlo::host::secrets
