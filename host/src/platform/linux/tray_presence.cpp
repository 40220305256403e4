/*
 * Takes a single snapshot of whether a tray exists, keeping no state between calls. The session
 * bus is asked first, and the X display only if that gives no registered host. The bus query
 * blocks the calling thread for up to two seconds.
 */
#include "platform/linux/tray_presence.hpp"

#include <gdk/gdkx.h>

#include "platform/linux/glib_ptr.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

bool status_notifier_host_registered(GDBusConnection* bus) {
  if (!bus) return false;
  GErrorPtr error;
  GUniquePtr<GVariant, g_variant_unref> reply(g_dbus_connection_call_sync(
      bus, kWatcherName, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, out_ptr(error)));
  // An error, a timeout or a watcher that is not running all end here as "no host"; the error's
  // text is not passed on.
  if (!reply) return false;
  GUniquePtr<GVariant, g_variant_unref> boxed(g_variant_get_child_value(reply.get(), 0));
  GUniquePtr<GVariant, g_variant_unref> value(g_variant_get_variant(boxed.get()));
  return g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value.get());
}

// An XEmbed tray owns the selection _NET_SYSTEM_TRAY_S<screen number> on the display.
bool xembed_tray_present(GdkDisplay* display) {
  // Checked before any Xlib call, since a Wayland display has no X connection to hand out.
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  // Screen 0 gives `_NET_SYSTEM_TRAY_S0`.
  GCharPtr selection(g_strdup_printf("_NET_SYSTEM_TRAY_S%d", DefaultScreen(xdisplay)));
  const Atom atom = gdk_x11_get_xatom_by_name_for_display(display, selection.get());
  return XGetSelectionOwner(xdisplay, atom) != None;
}

}  // namespace

std::expected<void, std::string> check_tray_present(GDBusConnection* session_bus, GdkDisplay* display) {
  // A null bus or display just makes its own probe say no.
  if (status_notifier_host_registered(session_bus) || xembed_tray_present(display)) return {};
  return std::unexpected(
      "this desktop session has no system tray (no StatusNotifierWatcher with a registered host on "
      "the session bus and no XEmbed tray on the display), so the window stays open instead of "
      "hiding in the tray");
}

}  // namespace stillwander::platform
