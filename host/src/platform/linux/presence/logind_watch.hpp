#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/linux/dbus/latest_call.hpp"
#include "platform/linux/dbus/owned_name_watch.hpp"
#include "platform/linux/dbus/property_follower.hpp"

namespace stillwander::platform {

// What logind tells on the system bus: the machine going to sleep and waking up (PrepareForSleep),
// and whether this program's login session is locked (the session's Lock and Unlock signals and
// its LockedHint property). The session is looked up whenever logind's name gets an owner: the one
// $XDG_SESSION_ID names, else the one this process belongs to; without one, only sleep is told.
// Lives on the main thread.
class LogindWatch {
 public:
  // Each runs on the main loop with what logind says, each time it says it, and with false when
  // logind's name loses its owner.
  struct Handlers {
    std::function<void(bool)> asleep;
    std::function<void(bool)> locked;
  };

  LogindWatch(GDBusConnection* system_bus, Handlers handlers);

 private:
  void owner_changed(const std::string& owner);
  void find_session(const std::string& owner);
  void follow_session(const char* path);
  void heard(const OwnerSignal& signal);

  Handlers handlers_;
  LatestCall finding_session_;
  std::string session_;  // the session's object path, once found
  std::optional<PropertyFollower> locked_hint_;
  OwnedNameWatch login1_;  // last: its handlers use the rest
};

}  // namespace stillwander::platform
