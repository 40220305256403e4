#pragma once

#include "core/autostart/autostart_service.hpp"
#include "core/bridge/dispatcher.hpp"

namespace stillwander {

// "plugin:autostart|enable", "plugin:autostart|disable" -> null;
// "plugin:autostart|is_enabled" -> bool. None takes arguments; a failure rejects the call with
// "Command <name>: " and the system's error.
// `service` must outlive `dispatcher`.
void register_autostart_commands(Dispatcher& dispatcher, AutostartService& service);

}  // namespace stillwander
