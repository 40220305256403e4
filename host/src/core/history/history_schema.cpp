#include "core/history/history_schema.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace stillwander {

namespace {

// Step N takes the file from version N - 1 to version N. Steps are only ever added: a file of
// any earlier version is brought up by the steps after it.
constexpr std::array<std::string_view, 1> kSteps{
    // 1: the events, and the index on `when` that the summaries' ranges and the retention use.
    R"sql(
      CREATE TABLE events (
        id INTEGER PRIMARY KEY,
        "when" INTEGER NOT NULL,
        what TEXT NOT NULL,
        break_type TEXT,
        planned_seconds INTEGER NOT NULL,
        actual_seconds INTEGER NOT NULL
      );
      CREATE INDEX events_by_when ON events ("when");
    )sql",
};

}  // namespace

int history_schema_version() { return static_cast<int>(kSteps.size()); }

sqlite::Result<int> known_history_schema(sqlite::Connection& connection) {
  const auto text = connection.query_text("PRAGMA user_version");
  if (!text) return std::unexpected(text.error());
  int version = 0;
  if (*text) std::from_chars((*text)->data(), (*text)->data() + (*text)->size(), version);
  if (version > history_schema_version()) {
    return std::unexpected(sqlite::Error{"the history file is of a newer version of Stillwander (schema " +
                                         std::to_string(version) + "; this version knows up to " +
                                         std::to_string(history_schema_version()) + "), so it is left as it is"});
  }
  return version;
}

sqlite::Result<void> check_history_tables(sqlite::Connection& connection, int version) {
  auto query = connection.prepare(R"sql(
    SELECT CASE WHEN ?1 = 0 THEN NOT EXISTS (SELECT 1 FROM sqlite_master)
                ELSE EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'events')
           END
  )sql");
  if (!query) return std::unexpected(query.error());
  if (auto bound = query->bind({std::int64_t{version}}); !bound) return bound;
  const auto row = query->step();
  if (!row) return std::unexpected(row.error());
  if (!*row || query->integer(0) != 1)
    return std::unexpected(sqlite::Error{"the file is another program's database", true});
  return {};
}

sqlite::Result<void> migrate_history_schema(sqlite::Connection& connection, int version) {
  while (version < history_schema_version()) {
    ++version;
    auto transaction = sqlite::Transaction::begin(connection);
    if (!transaction) return std::unexpected(transaction.error());
    if (auto stepped = connection.execute(kSteps[version - 1]); !stepped) return stepped;
    // A pragma takes no bound parameter; the number is the program's own, never input.
    if (auto marked = connection.execute("PRAGMA user_version = " + std::to_string(version)); !marked) return marked;
    if (auto committed = transaction->commit(); !committed) return committed;
  }
  return {};
}

}  // namespace stillwander
