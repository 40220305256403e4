#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace stillwander::platform {

enum class Theme { light, dark };

// Makes GTK draw the windows on `widget`'s screen (and the web views report
// "prefers-color-scheme") in the given theme; no theme follows the system again.
void set_app_theme(GtkWidget* widget, std::optional<Theme> theme);

// The theme the widget's windows are drawn in: the app's choice, else the system theme's.
Theme current_theme(GtkWidget* widget);

const char* theme_name(Theme theme);

}  // namespace stillwander::platform
