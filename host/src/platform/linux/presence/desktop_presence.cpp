/*
 * Connects the desktop's presence services to one tracker. Each bus is requested at construction,
 * and its watches are created when the answer arrives, so until then nothing is heard from it.
 * Sleep, lock, screen savers and idle time are reported as absences, each under its own source,
 * while the two inhibitors go to the tracker separately. The idle threshold can be set at any
 * time, before or after the session bus has answered.
 */
#include "platform/linux/presence/desktop_presence.hpp"

#include <gdk/gdkx.h>

#include "platform/linux/presence/idle_watch.hpp"

namespace stillwander::platform {

namespace {

constexpr FlagWatch::Service kFreedesktopScreenSaver{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                     "org.freedesktop.ScreenSaver", "GetActive", "ActiveChanged"};
constexpr FlagWatch::Service kGnomeScreenSaver{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
                                               "org.gnome.ScreenSaver", "GetActive", "ActiveChanged"};
// KDE's and Xfce's power managers.
constexpr FlagWatch::Service kPowerManagementInhibitor{
    "org.freedesktop.PowerManagement.Inhibit", "/org/freedesktop/PowerManagement/Inhibit",
    "org.freedesktop.PowerManagement.Inhibit", "HasInhibit", "HasInhibitChanged"};

// Null under Wayland, or without a display: the GDK call is valid only for an X11 display, so the
// type is checked first.
Display* x_display_of(GdkDisplay* display) {
  return display && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

}  // namespace

DesktopPresence::DesktopPresence(PresenceTracker& tracker, GdkDisplay* display)
    : tracker_(tracker),
      display_(display),
      system_bus_(G_BUS_TYPE_SYSTEM,
                  [this](GDBusConnection* bus, const char* error) {
                    if (!bus) return g_debug("no system bus, so no sleep or lock from logind: %s", error);
                    system_bus_ready(bus);
                  }),
      session_bus_(G_BUS_TYPE_SESSION, [this](GDBusConnection* bus, const char* error) {
        // Unlike the system bus handler, this one goes on without a bus, because the idle watch
        // can still use X11.
        if (!bus) g_debug("no session bus, so no screen saver or inhibitor, and idle time from X11 alone: %s", error);
        session_bus_ready(bus);
      }) {}

// Defined here because the header only declares IdleWatch, and unique_ptr needs the complete type
// to delete it.
DesktopPresence::~DesktopPresence() = default;

void DesktopPresence::set_idle_threshold(std::chrono::seconds threshold) {
  idle_threshold_ = threshold;
  // Before the session bus has answered there is no idle watch, so the value is only stored. With
  // 300 s set early, session_bus_ready later hands those 300 s to the new watch.
  if (idle_) idle_->set_threshold(threshold);
}

void DesktopPresence::system_bus_ready(GDBusConnection* bus) {
  logind_.emplace(bus, LogindWatch::Handlers{
                           .asleep = [this](bool asleep) { tracker_.report(AbsenceSource::kSleep, asleep); },
                           .locked = [this](bool locked) { tracker_.report(AbsenceSource::kSessionLock, locked); },
                       });
}

void DesktopPresence::session_bus_ready(GDBusConnection* bus) {
  idle_ = std::make_unique<IdleWatch>(
      bus, x_display_of(display_),
      IdleWatch::Handlers{.idle = [this](std::int64_t since_ms) { tracker_.idle(since_ms); },
                          .active = [this] { tracker_.report(AbsenceSource::kIdle, false); }});
  idle_->set_threshold(idle_threshold_);
  // The watches below need a connection; the idle watch above accepts null.
  if (!bus) return;
  freedesktop_screen_saver_.emplace(bus, kFreedesktopScreenSaver, [this](bool active) {
    tracker_.report(AbsenceSource::kFreedesktopScreenSaver, active);
  });
  gnome_screen_saver_.emplace(bus, kGnomeScreenSaver,
                              [this](bool active) { tracker_.report(AbsenceSource::kGnomeScreenSaver, active); });
  power_management_inhibitor_.emplace(bus, kPowerManagementInhibitor, [this](bool inhibited) {
    tracker_.inhibit(IdleInhibitor::kPowerManagement, inhibited);
  });
  gnome_session_inhibitor_.emplace(
      bus, [this](bool inhibited) { tracker_.inhibit(IdleInhibitor::kGnomeSession, inhibited); });
}

}  // namespace stillwander::platform
