#include "core/history/history_commands.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace stillwander {

namespace {

constexpr std::array<std::string_view, 5> kEventMembers{"when", "what", "breakType", "plannedSeconds", "actualSeconds"};
// The longest range a summary covers: a month view, a year view and then some.
constexpr std::int64_t kLongestSummaryMs = 800LL * 24 * 60 * 60 * 1000;

// A whole number; one beyond 64 bits reads as the largest, which the event's bounds refuse.
std::int64_t integer_member(const Args& event, std::string_view key) {
  const Json value = event.required<Json>(key);
  if (!value.is_number_integer()) event.fail(key, "must be an integer");
  if (value.is_number_unsigned() && !std::in_range<std::int64_t>(value.get<std::uint64_t>()))
    return std::numeric_limits<std::int64_t>::max();
  return value.get<std::int64_t>();
}

HistoryEvent read_event(const Args& args) {
  const Args event = args.object("event");
  for (const auto& [key, value] : event.json().items()) {
    if (std::ranges::find(kEventMembers, key) == kEventMembers.end())
      args.fail("event", "has a member other than when, what, breakType, plannedSeconds and actualSeconds");
  }
  // In the order the members are listed, so the first wrong one is told.
  HistoryEvent read{.when_ms = integer_member(event, "when"),
                    .what = event.required<std::string>("what"),
                    .break_type = event.optional<std::string>("breakType"),
                    .planned_seconds = integer_member(event, "plannedSeconds"),
                    .actual_seconds = integer_member(event, "actualSeconds")};
  if (auto problem = history_event_problem(read)) args.fail("event", *problem);
  return read;
}

SummaryRange read_range(const Args& args) {
  const auto from = args.required<std::int64_t>("from");
  const auto to = args.required<std::int64_t>("to");
  const auto bucket = args.required<std::string>("bucket");
  if (to < from) args.fail("to", "must not be before `from`");
  // Unsigned, so that the distance between any two 64-bit moments fits.
  if (static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from) > kLongestSummaryMs)
    args.fail("to", "must be at most 800 days after `from`");
  if (bucket != "day" && bucket != "week") args.fail("bucket", "must be \"day\" or \"week\"");
  return {.from_ms = from, .to_ms = to, .bucket = bucket == "week" ? SummaryBucket::kWeek : SummaryBucket::kDay};
}

}  // namespace

void register_history_commands(Dispatcher& dispatcher, HistoryService& history) {
  const auto name = [](std::string_view command) { return PermissionSet::builtin_name("history", command); };
  // Each reads its arguments first: a wrong one must reject the call while its Reply is here.
  dispatcher.add(name("record"), [&history](Invocation& call) {
    auto event = read_event(call.args);
    history.record(std::move(event), std::move(call.reply));
  });
  dispatcher.add(name("summary"), [&history](Invocation& call) {
    const auto range = read_range(call.args);
    history.summary(range, std::move(call.reply));
  });
  dispatcher.add(name("clear"), [&history](Invocation& call) { history.clear(std::move(call.reply)); });
  dispatcher.add(name("export"), [&history](Invocation& call) {
    history.export_csv(call.args.caller().window_label, std::move(call.reply));
  });
}

}  // namespace stillwander
