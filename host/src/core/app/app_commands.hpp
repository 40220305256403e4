#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/context.hpp"
#include "core/window/window_shell.hpp"

namespace stillwander {

// "plugin:app|..." : version, name, identifier, shell_version, default_window_icon,
// set_app_theme. `context` and `windows` must outlive `dispatcher`.
void register_app_commands(Dispatcher& dispatcher, const CompiledContext& context, WindowShell& windows);

}  // namespace stillwander
