#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/context.hpp"
#include "platform/linux/window/window_registry.hpp"

namespace stillwander::platform {

// "plugin:app|..." : version, name, identifier, shell_version, default_window_icon,
// set_app_theme. `context` and `windows` must outlive `dispatcher`.
void register_app_commands(Dispatcher& dispatcher, const CompiledContext& context, const WindowRegistry& windows);

}  // namespace stillwander::platform
