/*
 * Follows one boolean of a D-Bus service and passes it to on_change_. A new owner is asked for the
 * current value, and its signals then carry the changes; losing the owner counts as false.
 */
#include "platform/linux/presence/flag_watch.hpp"

#include <utility>

namespace stillwander::platform {

FlagWatch::FlagWatch(GDBusConnection* bus, Service service, std::function<void(bool)> on_change)
    : service_(service),
      on_change_(std::move(on_change)),
      name_(bus, service.name, {service.path},
            {.owner_changed = [this](const std::string& owner) { owner_changed(owner); },
             .signal = [this](const OwnerSignal& signal) { heard(signal); }}) {}

void FlagWatch::owner_changed(const std::string& owner) {
  if (owner.empty()) {
    // Cancelled first, so that a late answer from the owner that left does not follow the false
    // below.
    reading_.cancel();
    return on_change_(false);
  }
  reading_.start(name_.bus(), owner, {service_.path, service_.interface, service_.read_method}, nullptr,
                 G_VARIANT_TYPE("(b)"), [this](GVariant* reply, const char* error) {
                   // A failed reading tells nothing, so the value last passed on stands until the
                   // service signals a change.
                   if (!reply) return g_debug("%s did not answer %s: %s", service_.name, service_.read_method, error);
                   gboolean yes = FALSE;
                   g_variant_get(reply, "(b)", &yes);
                   on_change_(yes);
                 });
}

void FlagWatch::heard(const OwnerSignal& signal) {
  if (!signal.is(service_.interface, service_.change_signal, G_VARIANT_TYPE("(b)"))) return;
  gboolean yes = FALSE;
  g_variant_get(signal.parameters, "(b)", &yes);
  on_change_(yes);
}

}  // namespace stillwander::platform
