#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/presence/idle_threshold.hpp"
#include "core/presence/presence_tracker.hpp"

namespace stillwander {

// "plugin:presence|configure" {idleSeconds} -> null: how long without input counts as idle, a
// whole number of seconds from 60 to 86400, or 0 to stop watching idle time (which also ends an
// idle absence). Anything else is refused, naming the argument.
// `tracker` and `idle` must outlive `dispatcher`.
void register_presence_commands(Dispatcher& dispatcher, PresenceTracker& tracker, IdleThreshold& idle);

// Tells each change to every window that listens to `presence`. `events` must outlive the tracker.
PresenceTracker::Emit emit_presence_to(const EventHub& events);

}  // namespace stillwander
