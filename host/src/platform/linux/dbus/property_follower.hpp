#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/linux/dbus/latest_call.hpp"
#include "platform/linux/dbus/owned_name_watch.hpp"

namespace stillwander::platform {

// Follows one property of an object of a name's owner: read when asked (a new owner, say), then
// taken from the owner's PropertiesChanged signals, which the watch must hear on the object's path.
// Lives on the main thread.
class PropertyFollower {
 public:
  struct Property {
    std::string path;
    const char* interface;
    const char* name;
    const GVariantType* type;
  };
  // The property's value, of its type. A value of another type, or a failed read, tells nothing.
  using Value = std::function<void(GVariant* value)>;

  // `name` must outlive the follower.
  PropertyFollower(const OwnedNameWatch& name, Property property, Value value)
      : name_(name), property_(std::move(property)), value_(std::move(value)) {}

  // From the current owner; a read still pending is dropped.
  void read();
  void stop() { reading_.cancel(); }
  // Takes what a signal of the owner says of the property: its new value, or a change without the
  // value, which is read then.
  void heard(const OwnerSignal& signal);

 private:
  const OwnedNameWatch& name_;
  Property property_;
  Value value_;
  LatestCall reading_;
};

}  // namespace stillwander::platform
