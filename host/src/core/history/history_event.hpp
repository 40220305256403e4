#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stillwander {

// One thing that happened in a session, as the history keeps it.
struct HistoryEvent {
  std::int64_t when_ms = 0;               // since the epoch
  std::string what;                       // one of kHistoryEventNames
  std::optional<std::string> break_type;  // one of kBreakTypeNames; none for a focus event
  std::int64_t planned_seconds = 0;
  std::int64_t actual_seconds = 0;

  bool operator==(const HistoryEvent&) const = default;
};

inline constexpr std::array<std::string_view, 7> kHistoryEventNames{
    "focus-completed", "focus-cancelled", "break-started", "break-completed",
    "break-skipped",   "break-snoozed",   "natural-break"};
inline constexpr std::array<std::string_view, 3> kBreakTypeNames{"back", "wrist", "eyes"};

// The latest moment an event may carry: the end of the year 9999, as far as dates are written.
inline constexpr std::int64_t kLatestEventMs = 253402300799999;
// A phase longer than a day is no phase the timer has.
inline constexpr std::int64_t kLongestPhaseSeconds = 24 * 60 * 60;

// What is wrong with the event, said of its members as the page names them (`breakType` ...);
// nullopt when nothing is. Focus events carry no break type, every other event one.
std::optional<std::string> history_event_problem(const HistoryEvent& event);

}  // namespace stillwander
