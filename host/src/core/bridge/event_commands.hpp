#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"

namespace stillwander {

// The event service of the bridge: "plugin:event|listen" and "|unlisten" {event} register the
// calling window for an event name; "|emit" {event, payload} goes to every listening window,
// "|emit_to" {target, event, payload} to the window labelled `target` if it listens.
// `hub` must outlive `dispatcher`.
void register_event_commands(Dispatcher& dispatcher, EventHub& hub);

}  // namespace stillwander
