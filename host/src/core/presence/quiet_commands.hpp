#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/presence/quiet_tracker.hpp"

namespace stillwander {

// "plugin:presence|quiet_state" {} -> {"quiet": bool, "reason": "do-not-disturb" | "fullscreen" |
// null}: the quiet state now, so that a page that loads while quiet knows it without waiting for a
// change. `tracker` must outlive `dispatcher`.
void register_quiet_commands(Dispatcher& dispatcher, const QuietTracker& tracker);

// Tells each change to every window that listens to `quiet`. `events` must outlive the tracker.
QuietTracker::Emit emit_quiet_to(const EventHub& events);

}  // namespace stillwander
