#include "platform/linux/window/app_theme.hpp"

#include <string_view>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {
namespace {

constexpr const char* kPreferDark = "gtk-application-prefer-dark-theme";

GtkSettings* settings_of(GtkWidget* widget) {
  return widget ? gtk_settings_get_for_screen(gtk_widget_get_screen(widget)) : gtk_settings_get_default();
}

// Dark variants of system themes are named "<theme>-dark" (Adwaita-dark) or, through
// GTK_THEME, "<theme>:dark".
bool is_dark_theme_name(std::string_view name) { return name.ends_with("-dark") || name.ends_with(":dark"); }

}  // namespace

void set_app_theme(GtkWidget* widget, std::optional<Theme> theme) {
  GtkSettings* settings = settings_of(widget);
  if (!settings) return;
  if (!theme) {
    gtk_settings_reset_property(settings, kPreferDark);
    return;
  }
  // Every write makes GTK reload its whole theme, about 20 ms on this thread while the bridge
  // calls queued behind it wait, even when the value stays the same. The UI names its theme at
  // every start, mostly the one already in effect, so an unchanged value is not written again.
  const gboolean prefer_dark = *theme == Theme::dark ? TRUE : FALSE;
  gboolean current = FALSE;
  g_object_get(settings, kPreferDark, &current, nullptr);
  if (current != prefer_dark) g_object_set(settings, kPreferDark, prefer_dark, nullptr);
}

Theme current_theme(GtkWidget* widget) {
  GtkSettings* settings = settings_of(widget);
  if (!settings) return Theme::light;
  gboolean prefer_dark = FALSE;
  char* raw_name = nullptr;
  g_object_get(settings, kPreferDark, &prefer_dark, "gtk-theme-name", &raw_name, nullptr);
  GCharPtr name(raw_name);
  if (const char* forced = g_getenv("GTK_THEME"); forced && is_dark_theme_name(forced)) return Theme::dark;
  return prefer_dark || (name && is_dark_theme_name(name.get())) ? Theme::dark : Theme::light;
}

}  // namespace stillwander::platform
