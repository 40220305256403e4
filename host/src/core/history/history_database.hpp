#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/history/history_event.hpp"
#include "core/history/sqlite.hpp"

namespace stillwander {

enum class SummaryBucket {
  kDay,   // the local calendar day
  kWeek,  // the local week, named by the date of its Monday
};

// Events with from_ms <= when < to_ms, counted per bucket of local time.
struct SummaryRange {
  std::int64_t from_ms = 0;
  std::int64_t to_ms = 0;
  SummaryBucket bucket = SummaryBucket::kDay;
};

struct SummaryRow {
  std::string bucket;  // YYYY-MM-DD
  std::string what;
  std::optional<std::string> break_type;
  std::int64_t count = 0;
  double minutes = 0;  // of the events' actual seconds

  bool operator==(const SummaryRow&) const = default;
};

// The history's SQLite file: one table of events, a write-ahead log, every commit flushed to
// disk before it is answered. Used by one thread at a time.
class HistoryDatabase {
 public:
  // Two years and a day, so that the same day two years back is still whole.
  static constexpr std::int64_t kRetentionMs = 731LL * 24 * 60 * 60 * 1000;
  // 64 MiB of 4 KiB pages: decades of breaks, while a page that records in a loop cannot fill the
  // disk. Past it, a record fails as on a full disk.
  static constexpr std::int64_t kDefaultMaxPages = 16384;

  // Opens the file (made 0600 when missing), checks it and brings its schema up to date; a
  // file of the current schema is only read. A symbolic link, a file that is not a database or is
  // damaged, and another program's database (tables, none of them ours) fail with `damaged` set,
  // and are closed untouched. Waiting for a lock stops once `stop_waiting` is set, which must
  // outlive the database.
  static sqlite::Result<HistoryDatabase> open(const std::filesystem::path& file, std::int64_t max_pages,
                                              const std::atomic<bool>& stop_waiting);

  // Each its own transaction, on disk once it returns.
  sqlite::Result<void> record(const HistoryEvent& event);
  sqlite::Result<void> clear();
  // Drops the events older than the retention before `now_ms`.
  sqlite::Result<void> prune(std::int64_t now_ms);

  // Counts and minutes per bucket, what and break type, computed in SQL in the process's time
  // zone, ordered by bucket, what and break type.
  sqlite::Result<std::vector<SummaryRow>> summary(const SummaryRange& range);
  // Every event, in time order (events of the same moment in the order they were recorded).
  sqlite::Result<std::vector<HistoryEvent>> events();

  // For a file found damaged after it opened: closed untouched, its write-ahead log kept.
  void close_damaged() { connection_.close_without_checkpoint(); }

 private:
  explicit HistoryDatabase(sqlite::Connection connection) : connection_(std::move(connection)) {}
  sqlite::Result<void> prepare_for_use(const std::filesystem::path& file, std::int64_t max_pages);

  sqlite::Connection connection_;
};

}  // namespace stillwander
