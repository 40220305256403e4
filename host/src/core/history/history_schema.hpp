#pragma once

#include "core/history/sqlite.hpp"

namespace stillwander {

// The schema version this program writes, kept in the file's `user_version`.
int history_schema_version();

// The file's `user_version`; a file from a newer program (a version above this one's) is
// refused, before anything changes it: its data may be in a form this program does not know.
sqlite::Result<int> known_history_schema(sqlite::Connection& connection);

// Whether the tables in the file are the history's: none yet at version 0, the events table at
// a later one. Another program's database fails as `damaged`, so that it is set aside untouched.
sqlite::Result<void> check_history_tables(sqlite::Connection& connection, int version);

// Brings a file of `version` up to the current schema, one step per version, each in a
// transaction of its own.
sqlite::Result<void> migrate_history_schema(sqlite::Connection& connection, int version);

}  // namespace stillwander
