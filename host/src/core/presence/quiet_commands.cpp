/*
 * Links the tracker to the page both ways: a command reads the current state when asked, and an
 * emitter pushes each change as an event.
 */
#include "core/presence/quiet_commands.hpp"

namespace stillwander {

void register_quiet_commands(Dispatcher& dispatcher, const QuietTracker& tracker) {
  dispatcher.add_service("presence",
                         {{"quiet_state", [&tracker](const Args&) { return quiet_state_payload(tracker.reason()); }}});
}

QuietTracker::Emit emit_quiet_to(const EventHub& events) {
  return [&events](const QuietChange& change) { events.emit(kQuietEvent, quiet_payload(change)); };
}

}  // namespace stillwander
