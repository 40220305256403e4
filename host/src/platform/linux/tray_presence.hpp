#pragma once

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <expected>
#include <string>

namespace stillwander::platform {

// Whether this session has somewhere to show a tray icon: a StatusNotifierWatcher on the session
// bus that has a host (a panel) registered, or an XEmbed system tray on the X display. The
// indicator library would otherwise "succeed" with an icon nobody can see, and a page that hid
// its window behind it would leave the user no way back. The failure text says what is missing.
std::expected<void, std::string> check_tray_present(GDBusConnection* session_bus, GdkDisplay* display);

}  // namespace stillwander::platform
