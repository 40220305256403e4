#include "core/history/history_database.hpp"

#include <string_view>
#include <utility>

#include "core/files/owner_only_file.hpp"
#include "core/history/history_schema.hpp"

namespace stillwander {

namespace {

sqlite::Error damaged(std::string message) { return sqlite::Error{std::move(message), true}; }

// The local date of `when`, or of the Monday that starts its week ('weekday 1' goes forward
// to the next Monday unless the day is one, so six days back first).
constexpr std::string_view kSummarySql = R"sql(
  SELECT bucket, what, break_type, COUNT(*), SUM(actual_seconds) / 60.0
  FROM (
    SELECT CASE ?3
             WHEN 'week' THEN date("when" / 1000, 'unixepoch', 'localtime', '-6 days', 'weekday 1')
             ELSE date("when" / 1000, 'unixepoch', 'localtime')
           END AS bucket,
           what, break_type, actual_seconds
    FROM events
    WHERE "when" >= ?1 AND "when" < ?2
  )
  GROUP BY bucket, what, break_type
  ORDER BY bucket, what, break_type
)sql";

}  // namespace

sqlite::Result<HistoryDatabase> HistoryDatabase::open(const std::filesystem::path& file, std::int64_t max_pages,
                                                      const std::atomic<bool>& stop_waiting) {
  auto connection = sqlite::Connection::open(file, stop_waiting);
  if (!connection) return std::unexpected(connection.error());
  HistoryDatabase database(std::move(*connection));
  if (auto ready = database.prepare_for_use(file, max_pages); !ready) {
    if (ready.error().damaged) database.close_damaged();
    return std::unexpected(ready.error());
  }
  return database;
}

sqlite::Result<void> HistoryDatabase::prepare_for_use(const std::filesystem::path& file, std::int64_t max_pages) {
  // Both before anything is changed, its mode too: the file must be ours to change.
  const auto version = known_history_schema(connection_);
  if (!version) return std::unexpected(version.error());
  if (auto ours = check_history_tables(connection_, *version); !ours) return ours;
  // SQLite makes a new file 0644 less the umask, and gives the -wal and -shm files that WAL mode
  // makes below the mode of the database file. Made the user's alone first, all three are.
  // Whatever fails here, SQLite's own writes fail too, and say why in their words.
  (void)make_owner_only_file(file);
  // A record is answered only once it is on disk, and a crash at any moment leaves every
  // answered one there.
  if (auto wal = connection_.execute("PRAGMA journal_mode = WAL"); !wal) return wal;
  if (auto full = connection_.execute("PRAGMA synchronous = FULL"); !full) return full;
  // A pragma takes no bound parameter; the number is the program's own, never input.
  if (auto cap = connection_.execute("PRAGMA max_page_count = " + std::to_string(max_pages)); !cap) return cap;

  const auto check = connection_.query_text("PRAGMA quick_check");
  if (!check) return std::unexpected(check.error());
  if (*check != "ok") return std::unexpected(damaged(check->value_or("the integrity check found damage")));

  return migrate_history_schema(connection_, *version);
}

sqlite::Result<void> HistoryDatabase::prune(std::int64_t now_ms) {
  auto prune = connection_.prepare(R"sql(DELETE FROM events WHERE "when" < ?1)sql");
  if (!prune) return std::unexpected(prune.error());
  if (auto bound = prune->bind({now_ms - kRetentionMs}); !bound) return bound;
  return prune->run();
}

sqlite::Result<void> HistoryDatabase::record(const HistoryEvent& event) {
  auto insert = connection_.prepare(R"sql(
    INSERT INTO events ("when", what, break_type, planned_seconds, actual_seconds) VALUES (?1, ?2, ?3, ?4, ?5)
  )sql");
  if (!insert) return std::unexpected(insert.error());
  const sqlite::Value break_type =
      event.break_type ? sqlite::Value(std::string_view(*event.break_type)) : sqlite::Value(nullptr);
  if (auto bound = insert->bind(
          {event.when_ms, std::string_view(event.what), break_type, event.planned_seconds, event.actual_seconds});
      !bound)
    return bound;
  return insert->run();
}

sqlite::Result<void> HistoryDatabase::clear() { return connection_.execute("DELETE FROM events"); }

sqlite::Result<std::vector<SummaryRow>> HistoryDatabase::summary(const SummaryRange& range) {
  auto query = connection_.prepare(kSummarySql);
  if (!query) return std::unexpected(query.error());
  const std::string_view bucket = range.bucket == SummaryBucket::kWeek ? "week" : "day";
  if (auto bound = query->bind({range.from_ms, range.to_ms, bucket}); !bound) return std::unexpected(bound.error());
  return query->rows([](const sqlite::Statement& row) {
    return SummaryRow{.bucket = row.text(0).value_or(""),
                      .what = row.text(1).value_or(""),
                      .break_type = row.text(2),
                      .count = row.integer(3),
                      .minutes = row.real(4)};
  });
}

sqlite::Result<std::vector<HistoryEvent>> HistoryDatabase::events() {
  auto query = connection_.prepare(R"sql(
    SELECT "when", what, break_type, planned_seconds, actual_seconds FROM events ORDER BY "when", id
  )sql");
  if (!query) return std::unexpected(query.error());
  return query->rows([](const sqlite::Statement& row) {
    return HistoryEvent{.when_ms = row.integer(0),
                        .what = row.text(1).value_or(""),
                        .break_type = row.text(2),
                        .planned_seconds = row.integer(3),
                        .actual_seconds = row.integer(4)};
  });
}

}  // namespace stillwander
