/*
 * Judges a transfer by two limits whenever the caller asks: a floor on recent progress, measured
 * from a moving mark, and an optional limit on the whole time since the start. It reads no clock
 * and sets no timer, so a stall is noticed only at the next call.
 */
#include "core/updater/transfer_pace.hpp"

namespace stillwander {
namespace {

std::string amount_text(std::uint64_t bytes) {
  if (bytes == 1) return "1 byte";
  // Whole multiples only: 2048 gives "2 KiB", 1536 gives "1536 bytes".
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string minutes_text(std::chrono::seconds time) {
  return std::to_string(std::chrono::ceil<std::chrono::minutes>(time).count()) + " min";
}

}  // namespace

PaceWatch::PaceWatch(const TransferPace& pace, TimePoint start) : pace_(pace), start_(start), mark_time_(start) {}

std::expected<void, std::string> PaceWatch::keep_going(TimePoint now, std::uint64_t received,
                                                       std::optional<std::uint64_t> announced) {
  // `received` must never go down between calls, as the unsigned subtraction would wrap to a huge
  // amount and pass for progress.
  if (received - mark_bytes_ >= pace_.floor_bytes) {
    mark_time_ = now;
    mark_bytes_ = received;
  } else if (now - mark_time_ >= pace_.floor_window) {
    return std::unexpected("The transfer was given up: less than " + amount_text(pace_.floor_bytes) + " arrived in " +
                           std::to_string(pace_.floor_window.count()) + " s");
  }
  if (!pace_.overall) return {};
  const OverallPace& overall = *pace_.overall;
  // The division drops fractions: 60 s of grace and 1000000 bytes at 300000 a second allow 60 + 3
  // = 63 s, which the message rounds up to "2 min".
  const auto allowed =
      overall.grace + std::chrono::seconds(announced.value_or(overall.max_bytes) / overall.bytes_per_second);
  if (now - start_ < allowed) return {};
  return std::unexpected("The transfer was given up: it was not done within " + minutes_text(allowed));
}

}  // namespace stillwander
