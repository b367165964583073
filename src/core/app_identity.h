// The application's identity: product name, version, identifier and deep-link scheme.
#pragma once

namespace vexlo::core::identity {

inline constexpr const char* kProductName = "Vexlo";
inline constexpr const char* kVersion = VEXLO_VERSION;
// Also the credential-store service and the name of the per-user data directories.
inline constexpr const char* kIdentifier = "com.zantro.vexlo";
inline constexpr const char* kDeepLinkScheme = "zantro-api";

}  // namespace vexlo::core::identity
