#include "platform/linux/presence/gnome_idle_inhibit_watch.hpp"

namespace stillwander::platform {

namespace {

// The interface is named as the service.
const OwnedPropertyWatch::Property kInhibitedActions{"org.gnome.SessionManager", "/org/gnome/SessionManager",
                                                     "org.gnome.SessionManager", "InhibitedActions",
                                                     G_VARIANT_TYPE_UINT32};
// GsmInhibitorFlag: 1 logging out, 2 switching users, 4 suspending, 8 the session going idle.
constexpr guint32 kIdleInhibited = 8;

}  // namespace

GnomeIdleInhibitWatch::GnomeIdleInhibitWatch(GDBusConnection* session_bus, const std::function<void(bool)>& on_change)
    : inhibited_actions_(
          session_bus, kInhibitedActions,
          [on_change](GVariant* actions) { on_change((g_variant_get_uint32(actions) & kIdleInhibited) != 0); },
          [on_change] { on_change(false); }) {}

}  // namespace stillwander::platform
