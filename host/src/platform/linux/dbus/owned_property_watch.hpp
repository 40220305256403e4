#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

#include "platform/linux/dbus/owned_name_watch.hpp"
#include "platform/linux/dbus/property_follower.hpp"

namespace stillwander::platform {

// One property of a service on the bus, from the current owner of the service's well-known name
// alone: read when the name gets an owner, then followed through that owner's PropertiesChanged.
// A service without the property is simply not heard. Lives on the main thread.
class OwnedPropertyWatch {
 public:
  struct Property {
    const char* service;
    const char* path;
    const char* interface;
    const char* name;
    const GVariantType* type;
  };

  // `value` runs on the main loop with the property's value, of its type, each time it is read
  // or changes; `gone` when the name loses its owner.
  OwnedPropertyWatch(GDBusConnection* bus, const Property& property, PropertyFollower::Value value,
                     std::function<void()> gone);

 private:
  void owner_changed(const std::string& owner);

  std::function<void()> gone_;
  PropertyFollower follower_;
  OwnedNameWatch name_;  // last: its handlers use the rest
};

}  // namespace stillwander::platform
