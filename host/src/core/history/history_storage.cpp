/*
 * Runs each history call against a SQLite file that is opened late and replaced when damaged. The
 * public calls hand a lambda to with_database, which opens the file if database_ is empty, runs
 * the lambda and reduces an sqlite::Error to its message. Damage, met on opening or in a later
 * statement, leads to set_aside_and_open, which renames the old files before a new one is created.
 * Nothing here locks database_, pruned_ or moved_aside_, so calls must not overlap.
 */
#include "core/history/history_storage.hpp"

#include <system_error>
#include <type_traits>
#include <utility>

#include "core/files/durable_file.hpp"
#include "core/files/private_folder.hpp"
#include "core/log/log.hpp"
#include "core/text/path_text.hpp"
#include "core/time/utc_time.hpp"

namespace stillwander {

namespace {

namespace fs = std::filesystem;

// `+=` extends the name itself, where `/=` would name a child: "h.db" with "-wal" gives
// "h.db-wal".
fs::path with_suffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

}  // namespace

HistoryStorage::HistoryStorage(fs::path file, const WallClock& clock, const std::atomic<bool>& stop_waiting,
                               std::int64_t max_pages)
    : file_(std::move(file)), clock_(clock), stop_waiting_(stop_waiting), max_pages_(max_pages) {}

sqlite::Result<HistoryDatabase> HistoryStorage::open_database() const {
  return HistoryDatabase::open(file_, max_pages_, stop_waiting_);
}

template <typename T>
HistoryStorage::Result<T> HistoryStorage::with_database(
    const std::function<sqlite::Result<T>(HistoryDatabase&)>& operation) {
  if (!database_) {
    if (auto opened = open(); !opened) return std::unexpected(std::move(opened.error().message));
  }
  auto done = operation(*database_);
  // The operation runs at most twice. After damage the second run meets a new file, so an event is
  // still recorded there, while a read answers from an empty history. Damage in the second run is
  // returned like any other failure, so this cannot loop.
  if (!done && done.error().damaged) {
    // The connection goes before the rename, which an open handle can block on Windows. With
    // database_ empty, a failed move also leaves the next call to start from open().
    database_->close_damaged();
    database_.reset();
    if (auto fresh = set_aside_and_open(); !fresh) return std::unexpected(std::move(fresh.error().message));
    done = operation(*database_);
  }
  if (!done) {
    database_.reset();  // opened again by the next call: the folder or the file may be fixed by then
    return std::unexpected(std::move(done.error().message));
  }
  if constexpr (std::is_void_v<T>)
    return {};
  else
    return std::move(*done);
}

sqlite::Result<void> HistoryStorage::open() {
  if (auto folder = create_private_folder(file_.parent_path()); !folder)
    return std::unexpected(sqlite::Error{std::move(folder.error())});
  auto opened = open_database();
  // Only damage costs the file its place; a lock or a full disk is returned as an error and the
  // file stays.
  if (!opened && opened.error().damaged) return set_aside_and_open();
  if (!opened) return std::unexpected(opened.error());
  database_.emplace(std::move(*opened));
  return {};
}

// The user may still want what a damaged file holds, so it is kept under a new name. Its -wal
// must go with it: left beside the new file, SQLite would replay it into that one.
sqlite::Result<void> HistoryStorage::set_aside_and_open() {
  const fs::path aside = with_suffix(file_, ".corrupt-" + utc_time_text(clock_.now_ms(), UtcStyle::kCompact));
  // The main file moves first: if that fails, its log still lies beside it.
  if (auto moved = rename_without_replacing(file_, aside); !moved)
    return std::unexpected(sqlite::Error{std::move(moved.error())});
  for (const std::string_view companion : {"-wal", "-shm"}) {
    const fs::path from = with_suffix(file_, companion);
    std::error_code missing;
    // symlink_status looks at the entry itself, so even a dangling link is found and moved. A
    // companion that does not exist is normal and skipped.
    if (!fs::exists(fs::symlink_status(from, missing))) continue;
    if (auto moved = rename_without_replacing(from, with_suffix(aside, companion)); !moved)
      return std::unexpected(sqlite::Error{std::move(moved.error())});
  }
  moved_aside_ = path_to_utf8(aside.filename());
  log_line("Stillwander: the history " + path_to_utf8(file_) + " was damaged; it was kept as " + path_to_utf8(aside) +
           " and a new one started");

  // Not open(), which would set a file aside again: a second damaged answer ends here as an error.
  auto opened = open_database();
  if (!opened) return std::unexpected(opened.error());
  database_.emplace(std::move(*opened));
  return {};
}

HistoryStorage::Result<void> HistoryStorage::record(const HistoryEvent& event) {
  return with_database<void>([this, &event](HistoryDatabase& database) {
    // The flag is set before the prune is tried, so a failed prune, or a second run of this lambda
    // on a new file, does not repeat it.
    if (!std::exchange(pruned_, true)) (void)database.prune(clock_.now_ms());
    return database.record(event);
  });
}

HistoryStorage::Result<void> HistoryStorage::clear() {
  return with_database<void>([](HistoryDatabase& database) { return database.clear(); });
}

HistoryStorage::Result<std::vector<SummaryRow>> HistoryStorage::summary(const SummaryRange& range) {
  return with_database<std::vector<SummaryRow>>(
      [&range](HistoryDatabase& database) { return database.summary(range); });
}

HistoryStorage::Result<std::vector<HistoryEvent>> HistoryStorage::events() {
  return with_database<std::vector<HistoryEvent>>([](HistoryDatabase& database) { return database.events(); });
}

}  // namespace stillwander
