#include "platform/linux/window/gtk_window_shell.hpp"

#include <webkit2/webkit2.h>

#include "platform/linux/window/app_theme.hpp"

namespace stillwander::platform {

std::string GtkWindowShell::engine_version() const {
  return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

// The theme is GTK's for the whole screen; the caller's window tells which screen. Every window
// this shell hands out is one of the registry's.
void GtkWindowShell::set_app_theme(ShellWindow* caller, std::optional<Theme> theme) {
  const auto* window = static_cast<const WebWindow*>(caller);
  platform::set_app_theme(window ? GTK_WIDGET(window->gtk_window()) : nullptr, theme);
}

}  // namespace stillwander::platform
