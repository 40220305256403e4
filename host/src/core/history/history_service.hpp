#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/bridge/reply.hpp"
#include "core/history/history_storage.hpp"
#include "core/history/save_dialog.hpp"
#include "core/threading/main_thread.hpp"
#include "core/threading/worker.hpp"

namespace stillwander {

// The history service: one worker thread alone opens and writes the database, in the order the
// calls came, so the event loop (and the timer on it) never waits for the disk. Each answer is
// settled on the main thread. A failure is the call's rejection with a fixed beginning
// ("History could not be saved: <reason>" ...), never a crash or a hang.
class HistoryService {
 public:
  struct Parts {
    std::filesystem::path database;  // the file; its folder is made private when missing
    const WallClock& clock;          // read on the worker
    MainThread& main_thread;
    SaveDialog& save_dialog;  // used on the main thread
    std::int64_t max_pages = HistoryDatabase::kDefaultMaxPages;
  };
  // Every reference in `parts` must outlive the service. Nothing is opened yet.
  explicit HistoryService(Parts parts);
  HistoryService(const HistoryService&) = delete;
  HistoryService& operator=(const HistoryService&) = delete;

  // Answer null once the event is on disk / once every event is gone.
  void record(HistoryEvent event, Reply reply);
  void clear(Reply reply);
  // Answers {"rows": [{bucket, what, breakType, count, minutes}], "movedAside": <name> | null}.
  void summary(SummaryRange range, Reply reply);
  // Asks for the file in the save dialog over the caller's window, then writes every event there
  // as CSV, whole or not at all, readable by the user alone. Answers {"saved": false} when the
  // user cancels, {"saved": true, "rows": <events written>} once written. One at a time: a call
  // while one is under way is refused.
  void export_csv(const std::string& window_label, Reply reply);

  // Waits until everything asked so far is done: at exit, so that no record is lost. A file that
  // another program keeps locked would hold the exit up by each queued call's wait for the lock,
  // past the few seconds a session manager gives a program that is told to end; so after
  // `deadline` the call under way stops waiting, those still queued are dropped, and one log line
  // says how many were lost. Calls after it are served again. Not on the worker.
  void flush(std::chrono::milliseconds deadline = kFlushDeadline);

  // Well under the 5 to 10 s a session manager waits before it kills.
  static constexpr std::chrono::milliseconds kFlushDeadline{3000};

  static constexpr const char* kExportUnderWay = "An export is already under way";

 private:
  using Job = std::function<CommandResult(HistoryStorage&)>;
  void on_worker(Job job, Reply reply);
  void write_export(SaveChoice choice, const std::shared_ptr<Reply>& answer);

  Parts parts_;
  Liveness liveness_;
  bool exporting_ = false;                   // main thread
  std::atomic<bool> flushing_late_ = false;  // past a flush's deadline: calls are dropped
  std::atomic<int> dropped_ = 0;             // calls dropped since then
  HistoryStorage storage_;                   // worker only
  Worker worker_;                            // last: joined before the storage goes
};

}  // namespace stillwander
