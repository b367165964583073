// Per-user directories named after the application identifier, created on first use.
#pragma once

#include <QString>

namespace vexlo::core::paths {

// Configuration directory ($XDG_CONFIG_HOME/com.zantro.vexlo on Linux); holds zantro.db, so it is
// owner-only (0700), made so and set so again on every call.
QString appConfigDir();
// Data directory ($XDG_DATA_HOME/com.zantro.vexlo on Linux); holds local storage.
QString appDataDir();
// File for a connection string "sqlite:<name>" inside the configuration directory.
QString sqliteConnectionPath(const QString& connection);

}  // namespace vexlo::core::paths
