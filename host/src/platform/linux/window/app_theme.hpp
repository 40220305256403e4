#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "core/window/window_shell.hpp"

namespace stillwander::platform {

// Makes GTK draw the windows on `widget`'s screen (and the web views report
// "prefers-color-scheme") in the given theme; no theme follows the system again.
void set_app_theme(GtkWidget* widget, std::optional<Theme> theme);

// The theme the widget's windows are drawn in: the app's choice, else the system theme's.
Theme current_theme(GtkWidget* widget);

}  // namespace stillwander::platform
