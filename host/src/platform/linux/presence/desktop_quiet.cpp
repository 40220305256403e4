#include "platform/linux/presence/desktop_quiet.hpp"

#include <gdk/gdkx.h>

namespace stillwander::platform {

namespace {

// GDK knows every window of this program; of those, the toplevels are what a window manager
// puts in front. Windows of other programs that GDK was told of are foreign ones.
bool is_own_toplevel(GdkDisplay* display, Window window) {
  GdkWindow* known = gdk_x11_window_lookup_for_display(display, window);
  return known && gdk_window_get_window_type(known) == GDK_WINDOW_TOPLEVEL;
}

}  // namespace

DesktopQuiet::DesktopQuiet(QuietTracker& tracker, GdkDisplay* display)
    : tracker_(tracker),
      gnome_banners_(GnomeBannersWatch::create(
          g_settings_schema_source_get_default(),
          [this](bool do_not_disturb) { tracker_.report(QuietSource::kGnomeBanners, do_not_disturb); })),
      session_bus_(G_BUS_TYPE_SESSION, [this](GDBusConnection* bus, const char* error) {
        if (!bus) return g_debug("no session bus, so no do-not-disturb from the notification server: %s", error);
        notification_server_.emplace(
            bus, [this](bool inhibited) { tracker_.report(QuietSource::kNotificationServer, inhibited); });
      }) {
  if (!display || !GDK_IS_X11_DISPLAY(display)) {
    g_debug("not an X11 display, so no full-screen work seen");
    return;
  }
  fullscreen_.emplace(
      display, [display](Window window) { return is_own_toplevel(display, window); },
      [this](bool fullscreen) { tracker_.report(QuietSource::kFullscreen, fullscreen); });
}

}  // namespace stillwander::platform
