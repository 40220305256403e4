#pragma once

#include "core/history/sqlite.hpp"

namespace stillwander {

// The schema version this program writes, kept in the file's `user_version`.
int history_schema_version();

// Brings the file from its `user_version` up to the current schema, one step per version, each
// in a transaction of its own. A file from a newer program (a higher version) is refused and
// left as it is: its data may be in a form this program does not know.
sqlite::Result<void> migrate_history_schema(sqlite::Connection& connection);

}  // namespace stillwander
