#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/window/window_shell.hpp"

namespace stillwander {

// "plugin:window|..." : the read-only queries and the actions show, hide, set_focus,
// unminimize, request_user_attention and destroy. Each one acts on the window named by its
// `label` argument. Sizes and positions are physical pixels ({width, height} / {x, y}).
// `windows` must outlive `dispatcher`.
void register_window_commands(Dispatcher& dispatcher, WindowShell& windows);

}  // namespace stillwander
