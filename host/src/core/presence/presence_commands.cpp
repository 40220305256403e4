#include "core/presence/presence_commands.hpp"

#include <cstdint>

namespace stillwander {

namespace {

constexpr const char* kIdleSeconds = "idleSeconds";
// Shorter than a minute would count reading a page as being away; a day is longer than any
// working day.
constexpr std::int64_t kMinIdleSeconds = 60;
constexpr std::int64_t kMaxIdleSeconds = 24 * 60 * 60;

std::chrono::seconds idle_threshold(const Args& args) {
  const auto seconds = args.required<std::int64_t>(kIdleSeconds);
  if (seconds != 0 && (seconds < kMinIdleSeconds || seconds > kMaxIdleSeconds))
    args.fail(kIdleSeconds, "must be 0 (idle time not watched) or from 60 to 86400 seconds");
  return std::chrono::seconds(seconds);
}

}  // namespace

void register_presence_commands(Dispatcher& dispatcher, PresenceTracker& tracker, IdleThreshold& idle) {
  dispatcher.add_service("presence", {{"configure", [&tracker, &idle](const Args& args) {
                                         const auto threshold = idle_threshold(args);
                                         idle.set_idle_threshold(threshold);
                                         // Nothing tells of the user's return once idle time is
                                         // not watched.
                                         if (threshold.count() == 0) tracker.report(AbsenceSource::kIdle, false);
                                         return Json();
                                       }}});
}

PresenceTracker::Emit emit_presence_to(const EventHub& events) {
  return [&events](const PresenceEvent& event) { events.emit(kPresenceEvent, presence_payload(event)); };
}

}  // namespace stillwander
