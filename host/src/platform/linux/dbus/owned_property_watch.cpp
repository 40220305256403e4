#include "platform/linux/dbus/owned_property_watch.hpp"

#include <utility>

namespace stillwander::platform {

OwnedPropertyWatch::OwnedPropertyWatch(GDBusConnection* bus, const Property& property, PropertyFollower::Value value,
                                       std::function<void()> gone)
    : gone_(std::move(gone)),
      follower_(name_, {property.path, property.interface, property.name, property.type}, std::move(value)),
      name_(bus, property.service, {property.path},
            {.owner_changed = [this](const std::string& owner) { owner_changed(owner); },
             .signal = [this](const OwnerSignal& signal) { follower_.heard(signal); }}) {}

void OwnedPropertyWatch::owner_changed(const std::string& owner) {
  if (!owner.empty()) return follower_.read();
  follower_.stop();
  gone_();
}

}  // namespace stillwander::platform
