#pragma once

#include <gio/gio.h>

#include <functional>

#include "platform/linux/dbus/owned_property_watch.hpp"

namespace stillwander::platform {

// Whether the notification server holds notifications back: its Inhibited property, which KDE
// Plasma's server has (its do-not-disturb). Read when the name gets an owner, then followed
// through that owner's PropertiesChanged; a server without the property is simply not heard.
// Lives on the main thread.
class NotificationInhibitWatch {
 public:
  // `on_change` runs on the main loop with whether notifications are inhibited, each time the
  // property is read or changes, and with false when the name loses its owner (a server that is
  // gone holds nothing back).
  NotificationInhibitWatch(GDBusConnection* session_bus, const std::function<void(bool)>& on_change);

 private:
  OwnedPropertyWatch inhibited_;
};

}  // namespace stillwander::platform
