/*
 * Reduces the session manager's bit mask of inhibited actions to one boolean, whether idling is
 * inhibited. Owner changes start or stop the property follower, which also receives the owner's
 * signals.
 */
#include "platform/linux/presence/gnome_idle_inhibit_watch.hpp"

#include <utility>

namespace stillwander::platform {

namespace {

constexpr const char* kName = "org.gnome.SessionManager";
constexpr const char* kPath = "/org/gnome/SessionManager";
// GsmInhibitorFlag: 1 logging out, 2 switching users, 4 suspending, 8 the session going idle.
constexpr guint32 kIdleInhibited = 8;

}  // namespace

// Only the idle bit counts: a mask of 12 (4 + 8) gives true, a mask of 5 (1 + 4) gives false.
GnomeIdleInhibitWatch::GnomeIdleInhibitWatch(GDBusConnection* session_bus, std::function<void(bool)> on_change)
    : on_change_(std::move(on_change)),
      // The interface is named as the service.
      inhibited_actions_(
          name_, {kPath, kName, "InhibitedActions", G_VARIANT_TYPE_UINT32},
          [this](GVariant* actions) { on_change_((g_variant_get_uint32(actions) & kIdleInhibited) != 0); }),
      name_(session_bus, kName, {kPath},
            {.owner_changed = [this](const std::string& owner) { owner_changed(owner); },
             .signal = [this](const OwnerSignal& signal) { inhibited_actions_.heard(signal); }}) {}

void GnomeIdleInhibitWatch::owner_changed(const std::string& owner) {
  if (!owner.empty()) return inhibited_actions_.read();
  // Stopped before false is told, so the follower is no longer at work for the owner that left.
  inhibited_actions_.stop();
  on_change_(false);
}

}  // namespace stillwander::platform
