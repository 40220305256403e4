#pragma once

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <chrono>
#include <memory>
#include <optional>

#include "core/presence/idle_threshold.hpp"
#include "core/presence/presence_tracker.hpp"
#include "platform/linux/dbus/bus_request.hpp"
#include "platform/linux/presence/flag_watch.hpp"
#include "platform/linux/presence/gnome_idle_inhibit_watch.hpp"
#include "platform/linux/presence/logind_watch.hpp"

namespace stillwander::platform {

class IdleWatch;

// Everything this desktop tells of the user's presence, handed to the tracker: sleep and the
// session's lock from logind on the system bus; the freedesktop and GNOME screen savers, GNOME's
// and the power manager's idle inhibitors and idle time on the session bus (idle time also from
// the X display). Each source is optional: a bus or a service that is not there is simply not
// heard, and a service that comes later is heard from then on. Everything is told by signals;
// nothing is asked at intervals. Lives on the main thread.
class DesktopPresence final : public IdleThreshold {
 public:
  // `tracker` must outlive this; `display` is the program's display (or none).
  DesktopPresence(PresenceTracker& tracker, GdkDisplay* display);
  ~DesktopPresence() override;
  DesktopPresence(const DesktopPresence&) = delete;
  DesktopPresence& operator=(const DesktopPresence&) = delete;

  void set_idle_threshold(std::chrono::seconds threshold) override;

 private:
  void system_bus_ready(GDBusConnection* bus);
  // Null without a session bus: idle time may still come from the X display.
  void session_bus_ready(GDBusConnection* bus);

  PresenceTracker& tracker_;
  GdkDisplay* display_;
  // Kept for an idle watch made later, once the session bus is there.
  std::chrono::seconds idle_threshold_{0};
  std::optional<LogindWatch> logind_;
  std::optional<FlagWatch> freedesktop_screen_saver_;
  std::optional<FlagWatch> gnome_screen_saver_;
  std::optional<FlagWatch> power_management_inhibitor_;
  std::optional<GnomeIdleInhibitWatch> gnome_session_inhibitor_;
  std::unique_ptr<IdleWatch> idle_;
  // Last: an answer still on its way is dropped before anything it would fill in goes.
  BusRequest system_bus_;
  BusRequest session_bus_;
};

}  // namespace stillwander::platform
