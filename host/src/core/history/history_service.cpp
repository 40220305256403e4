/*
 * Carries history calls from the main thread to the worker and their answers back. Recording,
 * clearing and summarising each wrap one storage call in a job for on_worker; an export first
 * waits for the save dialog, then reads and writes on the worker. exporting_ belongs to the main
 * thread and storage_ to the worker, while the atomics let a late flush tell the worker to drop
 * calls and learn how many were lost.
 */
#include "core/history/history_service.hpp"

#include <future>
#include <string>
#include <utility>

#include "core/files/durable_file.hpp"
#include "core/history/history_csv.hpp"
#include "core/log/log.hpp"
#include "core/threading/off_the_loop.hpp"

namespace stillwander {

namespace {

using Written = std::expected<std::size_t, std::string>;

constexpr const char* kExportFileName = "stillwander-history.csv";

std::unexpected<std::string> failed(std::string_view beginning, const std::string& reason) {
  return std::unexpected(std::string(beginning) + reason);
}

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

Json summary_json(const std::vector<SummaryRow>& rows, const std::optional<std::string>& moved_aside) {
  Json listed = Json::array();
  for (const auto& row : rows) {
    listed.push_back({{"bucket", row.bucket},
                      {"what", row.what},
                      {"breakType", optional_text(row.break_type)},
                      {"count", row.count},
                      {"minutes", row.minutes}});
  }
  return {{"rows", std::move(listed)}, {"movedAside", optional_text(moved_aside)}};
}

// Reads all events before touching the file, so a failed read leaves an earlier export as it was.
// The count returned leaves out the header line.
Written export_to(HistoryStorage& storage, const std::filesystem::path& file) {
  const auto events = storage.events();
  if (!events) return std::unexpected(events.error());
  if (auto written = replace_file_durably(file, history_csv(*events), FileMode::kUserOnly); !written)
    return std::unexpected(written.error());
  return events->size();
}

}  // namespace

// parts_ is declared before storage_, so it is filled by the time storage_ is built from it; the
// parameter has been moved from by then.
HistoryService::HistoryService(Parts parts)
    : parts_(std::move(parts)), storage_(parts_.database, parts_.clock, flushing_late_, parts_.max_pages) {}

void HistoryService::on_worker(Job job, Reply reply) {
  // Copies of the answering lambda share this one Reply.
  auto answer = std::make_shared<Reply>(std::move(reply));
  run_off_the_loop<CommandResult>(
      worker_, parts_.main_thread, liveness_,
      [this, job = std::move(job)]() -> CommandResult {
        // Tested when the worker reaches the job, not when it was queued, so calls already waiting
        // at the deadline are dropped too.
        if (flushing_late_) {
          ++dropped_;
          return std::unexpected(std::string(Reply::kDropped));
        }
        auto result = job(storage_);
        // Given up waiting for the lock, or failed as the deadline passed: lost all the same.
        if (!result && flushing_late_) ++dropped_;
        return result;
      },
      [answer](CommandResult& result) { answer->settle(std::move(result)); });
}

void HistoryService::record(HistoryEvent event, Reply reply) {
  on_worker(
      [event = std::move(event)](HistoryStorage& storage) -> CommandResult {
        if (auto recorded = storage.record(event); !recorded)
          return failed("History could not be saved: ", recorded.error());
        return Json();
      },
      std::move(reply));
}

void HistoryService::clear(Reply reply) {
  on_worker(
      [](HistoryStorage& storage) -> CommandResult {
        if (auto cleared = storage.clear(); !cleared) return failed("History could not be cleared: ", cleared.error());
        return Json();
      },
      std::move(reply));
}

void HistoryService::summary(SummaryRange range, Reply reply) {
  on_worker(
      [range](HistoryStorage& storage) -> CommandResult {
        const auto rows = storage.summary(range);
        if (!rows) return failed("History could not be read: ", rows.error());
        return summary_json(*rows, storage.moved_aside());
      },
      std::move(reply));
}

void HistoryService::export_csv(const std::string& window_label, Reply reply) {
  if (exporting_) return reply.reject(kExportUnderWay);
  // Set before the dialog opens, so a second call is refused while the user is still choosing.
  // Each way out of write_export must clear it, or no later export could start.
  exporting_ = true;
  auto answer = std::make_shared<Reply>(std::move(reply));
  // The guard is made now, while the service surely exists; the dialog answers much later.
  auto choice = std::make_shared<SaveChoice>();
  auto chosen = liveness_.guard([this, answer, choice] { write_export(std::move(*choice), answer); });
  parts_.save_dialog.ask(window_label, kExportFileName, [choice, chosen = std::move(chosen)](SaveChoice made) {
    *choice = std::move(made);
    // The guarded call takes no argument and finds the answer in *choice, which must therefore be
    // filled first.
    chosen();
  });
}

void HistoryService::write_export(SaveChoice choice, const std::shared_ptr<Reply>& answer) {
  // Two layers: no outer value means the dialog failed, an empty inner one that the user
  // cancelled.
  if (!choice || !*choice) {
    exporting_ = false;
    if (!choice) return answer->settle(failed("History could not be exported: ", choice.error()));
    return answer->resolve({{"saved", false}});
  }
  run_off_the_loop<Written>(
      worker_, parts_.main_thread, liveness_, [this, file = **choice] { return export_to(storage_, file); },
      [this, answer](Written& written) {
        exporting_ = false;
        if (!written) return answer->settle(failed("History could not be exported: ", written.error()));
        answer->resolve({{"saved", true}, {"rows", *written}});
      });
}

void HistoryService::flush(std::chrono::milliseconds deadline) {
  std::promise<void> drained;
  auto done = drained.get_future();
  // A marker behind all jobs queued so far: once it runs, they are done. On the worker itself this
  // would wait forever, as the marker could not start.
  worker_.enqueue([&drained] { drained.set_value(); });
  if (done.wait_for(deadline) == std::future_status::ready) return;
  flushing_late_ = true;
  // Waits without a limit, because the marker refers to the local promise and must run before this
  // returns.
  done.wait();
  // Reads and resets the count in one step, so the next late flush starts from 0.
  log_line("Stillwander: the history did not finish in time; " + std::to_string(dropped_.exchange(0)) +
           " of its calls were dropped");
  // Cleared only after the marker has run, so no job queued before it slips through.
  flushing_late_ = false;
}

}  // namespace stillwander
