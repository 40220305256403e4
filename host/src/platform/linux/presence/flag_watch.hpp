#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

#include "platform/linux/dbus/latest_call.hpp"
#include "platform/linux/dbus/owned_name_watch.hpp"

namespace stillwander::platform {

// A yes or no that a desktop service tells through a method and a signal carrying one boolean: a
// screen saver's GetActive and ActiveChanged, the power manager's HasInhibit and
// HasInhibitChanged. Asked when the service's name gets an owner, then followed through that
// owner's signals. Lives on the main thread.
class FlagWatch {
 public:
  struct Service {
    const char* name;
    const char* path;
    const char* interface;
    const char* read_method;
    const char* change_signal;
  };

  // `on_change` runs on the main loop with what the service says, each time it says it, and with
  // false when the name loses its owner: a screen saver that crashes while active no longer holds
  // the user away, nor a power manager that quits an inhibition.
  FlagWatch(GDBusConnection* bus, Service service, std::function<void(bool)> on_change);

 private:
  void owner_changed(const std::string& owner);
  void heard(const OwnerSignal& signal);

  Service service_;
  std::function<void(bool)> on_change_;
  LatestCall reading_;
  OwnedNameWatch name_;  // last: its handlers use the rest
};

}  // namespace stillwander::platform
