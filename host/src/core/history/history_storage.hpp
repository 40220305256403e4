#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/history/history_database.hpp"
#include "core/time/wall_clock.hpp"

namespace stillwander {

// The history's file as its one thread sees it. It is opened on first use, so a program that
// starts with an unwritable folder still runs; after a failure it is closed, and the next call
// opens it again. A file found damaged (on opening, or by any later statement) is moved aside as
// "<name>.corrupt-<UTC time>", with its -wal and -shm files as "<that name>-wal" / "-shm", and
// the call goes on in a new, empty file; so is a symbolic link at the file's place (the link
// itself, never what it points to) and another program's database. Failures are SQLite's own
// message, or what failed with the folder or the move.
//
// Events past the retention are dropped once a run, just before its first record: a read never
// writes, so a read-only file still shows, and a failed drop leaves the record to go on.
class HistoryStorage {
 public:
  template <typename T>
  using Result = std::expected<T, std::string>;

  // `clock` dates the retention and the names of damaged files; waiting for a lock on the file
  // stops once `stop_waiting` is set. Both must outlive the storage.
  HistoryStorage(std::filesystem::path file, const WallClock& clock, const std::atomic<bool>& stop_waiting,
                 std::int64_t max_pages = HistoryDatabase::kDefaultMaxPages);

  Result<void> record(const HistoryEvent& event);
  Result<void> clear();
  Result<std::vector<SummaryRow>> summary(const SummaryRange& range);
  Result<std::vector<HistoryEvent>> events();

  // The file name a damaged file was moved to while this storage lived, the latest if several.
  const std::optional<std::string>& moved_aside() const { return moved_aside_; }

 private:
  template <typename T>
  Result<T> with_database(const std::function<sqlite::Result<T>(HistoryDatabase&)>& operation);
  sqlite::Result<void> open();
  sqlite::Result<void> set_aside_and_open();
  sqlite::Result<HistoryDatabase> open_database() const;

  const std::filesystem::path file_;
  const WallClock& clock_;
  const std::atomic<bool>& stop_waiting_;
  const std::int64_t max_pages_;
  bool pruned_ = false;  // tried in this run
  std::optional<HistoryDatabase> database_;
  std::optional<std::string> moved_aside_;
};

}  // namespace stillwander
