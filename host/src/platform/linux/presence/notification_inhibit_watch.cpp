/*
 * Passes the notification server's boolean Inhibited property on to a callback unchanged, leaving
 * the reading and following to OwnedPropertyWatch.
 */
#include "platform/linux/presence/notification_inhibit_watch.hpp"

namespace stillwander::platform {

namespace {

// The interface is named as the service.
const OwnedPropertyWatch::Property kInhibited{"org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                              "org.freedesktop.Notifications", "Inhibited", G_VARIANT_TYPE_BOOLEAN};

}  // namespace

// Each handler captures its own copy of on_change, so the caller's function need not outlive this
// constructor.
NotificationInhibitWatch::NotificationInhibitWatch(GDBusConnection* session_bus,
                                                   const std::function<void(bool)>& on_change)
    : inhibited_(
          session_bus, kInhibited, [on_change](GVariant* inhibited) { on_change(g_variant_get_boolean(inhibited)); },
          [on_change] { on_change(false); }) {}

}  // namespace stillwander::platform
