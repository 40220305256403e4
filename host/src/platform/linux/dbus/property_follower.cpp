#include "platform/linux/dbus/property_follower.hpp"

#include <string_view>

namespace stillwander::platform {

namespace {

using VariantPtr = GUniquePtr<GVariant, g_variant_unref>;

}  // namespace

void PropertyFollower::read() {
  if (name_.owner().empty()) return stop();
  reading_.read_property(name_.bus(), name_.owner(), {property_.path.c_str(), property_.interface, property_.name},
                         [this](GVariant* value, const char* error) {
                           if (!value)
                             return g_debug("%s of %s not read: %s", property_.name, property_.path.c_str(), error);
                           if (g_variant_is_of_type(value, property_.type)) value_(value);
                         });
}

void PropertyFollower::heard(const OwnerSignal& signal) {
  if (signal.path != property_.path ||
      !signal.is(kPropertiesInterface, "PropertiesChanged", G_VARIANT_TYPE("(sa{sv}as)")))
    return;
  const char* interface = nullptr;
  GVariantIter* changed = nullptr;
  GVariantIter* invalidated = nullptr;
  g_variant_get(signal.parameters, "(&sa{sv}as)", &interface, &changed, &invalidated);
  const GUniquePtr<GVariantIter, g_variant_iter_free> changed_owner(changed), invalidated_owner(invalidated);
  if (std::string_view(interface) != property_.interface) return;

  const char* name = nullptr;
  GVariant* value = nullptr;
  while (g_variant_iter_next(changed, "{&sv}", &name, &value)) {
    const VariantPtr value_owner(value);
    if (std::string_view(name) != property_.name) continue;
    if (g_variant_is_of_type(value, property_.type)) value_(value);
    return;
  }
  while (g_variant_iter_next(invalidated, "&s", &name)) {
    if (std::string_view(name) == property_.name) return read();
  }
}

}  // namespace stillwander::platform
