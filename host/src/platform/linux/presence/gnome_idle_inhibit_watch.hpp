#pragma once

#include <gio/gio.h>

#include <functional>

#include "platform/linux/dbus/owned_property_watch.hpp"

namespace stillwander::platform {

// Whether GNOME's session manager holds idleness inhibited: its InhibitedActions property, where
// GNOME's own inhibitors and those asked through org.freedesktop.ScreenSaver.Inhibit land. Read
// when the name gets an owner, then followed through that owner's PropertiesChanged. Lives on the
// main thread.
class GnomeIdleInhibitWatch {
 public:
  // `on_change` runs on the main loop with whether idleness is inhibited, each time the property is
  // read or changes, and with false when the name loses its owner (nothing is inhibited by a
  // session manager that is gone).
  GnomeIdleInhibitWatch(GDBusConnection* session_bus, const std::function<void(bool)>& on_change);

 private:
  OwnedPropertyWatch inhibited_actions_;
};

}  // namespace stillwander::platform
