// The local database schema: its tables, its numbered migrations and the preparation run at every start.
#pragma once

#include "core/db/sqlite_database.h"
#include "core/result.h"

namespace vexlo::core::db {

// The PRAGMA user_version a file has once this build has prepared it.
int schemaVersion();

// Brings the file to schemaVersion(): every migration above the file's version runs in its own
// transaction together with the bump of the version, so a failing one leaves the file as it was and
// fails with its error. A file without a version (made before versions existed, or new) is brought
// up by what its columns lack. Then makes sure the globals row "default" exists. A file newer than
// this build is left alone.
Result<void> prepareDatabase(Database& db);

}  // namespace vexlo::core::db
