/*
 * Checks an event's members one after another and returns the message for the first that fails, so
 * one call reports one problem. Names must match the fixed lists exactly, case included.
 */
#include "core/history/history_event.hpp"

#include <algorithm>
#include <span>

namespace stillwander {

namespace {

bool is_one_of(std::string_view name, std::span<const std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

std::string listed(std::span<const std::string_view> names) {
  std::string text;
  for (const auto name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// Both ends are allowed: 0 and 86400 pass, 86401 is refused.
std::optional<std::string> seconds_problem(std::string_view member, std::int64_t seconds) {
  if (seconds >= 0 && seconds <= kLongestPhaseSeconds) return std::nullopt;
  return "member `" + std::string(member) + "` must be from 0 to " + std::to_string(kLongestPhaseSeconds) + " seconds";
}

}  // namespace

std::optional<std::string> history_event_problem(const HistoryEvent& event) {
  if (event.when_ms < 0 || event.when_ms > kLatestEventMs)
    return "member `when` must be from 0 to " + std::to_string(kLatestEventMs) + " (ms since the epoch)";
  if (!is_one_of(event.what, kHistoryEventNames)) return "member `what` must be one of " + listed(kHistoryEventNames);
  // `what` is a listed name by now, so its prefix is enough to tell the kinds apart:
  // "focus-cancelled" must come without a break type, "natural-break" needs one.
  const bool focus = event.what.starts_with("focus-");
  // Tests presence, not content: an empty string is refused here too.
  if (focus && event.break_type) return "member `breakType` must be null for " + event.what;
  if (!focus && !(event.break_type && is_one_of(*event.break_type, kBreakTypeNames)))
    return "member `breakType` must be one of " + listed(kBreakTypeNames) + " for " + event.what;
  if (auto problem = seconds_problem("plannedSeconds", event.planned_seconds)) return problem;
  return seconds_problem("actualSeconds", event.actual_seconds);
}

}  // namespace stillwander
