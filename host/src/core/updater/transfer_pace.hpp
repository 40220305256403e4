// The slowest an HTTP transfer may go before it is given up. A server that stops sending, or
// trickles a byte a second, must not hold the updater (and a progress bar on the page) for days;
// a slow but real connection must still get through.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace stillwander {

// The whole body must arrive within `grace` plus the time its announced length (`max_bytes` while
// none is known) takes at `bytes_per_second`.
struct OverallPace {
  std::chrono::seconds grace;
  std::uint64_t bytes_per_second;
  std::uint64_t max_bytes;
  bool operator==(const OverallPace&) const = default;
};

// Every `floor_bytes` more must arrive within `floor_window` of the last `floor_bytes`, counted
// from the start of the transfer: a transfer slower than floor_bytes / floor_window on end, or
// stalled for floor_window, is given up. The default gives up a transfer that stalls.
struct TransferPace {
  std::uint64_t floor_bytes = 1;
  std::chrono::seconds floor_window{30};
  std::optional<OverallPace> overall;
  bool operator==(const TransferPace&) const = default;
};

// Follows one transfer against its pace. The caller drives it with its clock: the transfer's
// start, then, as often as it likes, the time, the body bytes received so far and the length the
// response announced (none before its head or without one).
class PaceWatch {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  PaceWatch(const TransferPace& pace, TimePoint start);

  // Why the transfer is given up, or nothing while it keeps its pace.
  std::expected<void, std::string> keep_going(TimePoint now, std::uint64_t received,
                                              std::optional<std::uint64_t> announced);

 private:
  TransferPace pace_;
  TimePoint start_;
  TimePoint mark_time_;  // when the last floor_bytes were complete
  std::uint64_t mark_bytes_ = 0;
};

}  // namespace stillwander
