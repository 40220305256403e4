#pragma once

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <memory>
#include <optional>

#include "core/presence/quiet_tracker.hpp"
#include "platform/linux/dbus/bus_request.hpp"
#include "platform/linux/presence/gnome_banners_watch.hpp"
#include "platform/linux/presence/notification_inhibit_watch.hpp"
#include "platform/linux/presence/x11_fullscreen_watch.hpp"

namespace stillwander::platform {

// Everything this desktop tells of the user wanting quiet, handed to the tracker: GNOME's
// do-not-disturb setting, the notification server's Inhibited property on the session bus, and a
// full-screen window of another program in front on an X11 display. Each source is optional: a
// desktop without GNOME's settings, a server without the property, a display that is not X11
// simply say nothing. Everything is followed through change signals and events; nothing is asked
// at intervals. Lives on the main thread.
class DesktopQuiet final : public QuietSources {
 public:
  // `tracker` must outlive this; `display` is the program's display (or none), and its toplevels
  // are the program's own windows, which never count as full-screen work.
  DesktopQuiet(QuietTracker& tracker, GdkDisplay* display);
  DesktopQuiet(const DesktopQuiet&) = delete;
  DesktopQuiet& operator=(const DesktopQuiet&) = delete;

 private:
  QuietTracker& tracker_;
  std::unique_ptr<GnomeBannersWatch> gnome_banners_;
  std::optional<X11FullscreenWatch> fullscreen_;
  std::optional<NotificationInhibitWatch> notification_server_;
  // Last: an answer still on its way is dropped before anything it would fill in goes.
  BusRequest session_bus_;
};

}  // namespace stillwander::platform
