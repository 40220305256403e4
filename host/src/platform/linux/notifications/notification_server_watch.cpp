/*
 * Turns the notification server's signals into button presses for the caller. Owner changes and
 * signals both arrive through server_; shown_ holds the ids to match against and is told of each
 * new owner. An invoked action passes on only if its key parses as a button and its id is ours,
 * and a closed notification is then dropped from shown_.
 */
#include "platform/linux/notifications/notification_server_watch.hpp"

#include <utility>

#include "core/notifications/notify_call.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kBusName = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

}  // namespace

NotificationServerWatch::NotificationServerWatch(GDBusConnection* bus, ActionHandler on_action)
    : on_action_(std::move(on_action)),
      // Watching does not start a server: the first Notify does, where the desktop starts one on demand.
      server_(bus, kBusName, {kObjectPath},
              {.owner_changed = [this](const std::string& owner) { shown_.owner_changed(owner); },
               .signal = [this](const OwnerSignal& signal) { heard(signal); }}) {}

void NotificationServerWatch::heard(const OwnerSignal& signal) {
  const std::string& sender = server_.owner();
  if (signal.is(kInterface, "ActionInvoked", G_VARIANT_TYPE("(us)"))) {
    guint32 id = 0;
    const char* key = nullptr;
    // "&s" borrows the key from the signal's parameters, so the handler below gets a string of its
    // own.
    g_variant_get(signal.parameters, "(u&s)", &id, &key);
    const auto button = button_key(key);
    if (button && shown_.is_ours(sender, id)) on_action_(std::string(*button));
  } else if (signal.is(kInterface, "NotificationClosed", G_VARIANT_TYPE("(uu)"))) {
    guint32 id = 0, reason = 0;
    g_variant_get(signal.parameters, "(uu)", &id, &reason);
    shown_.closed(sender, id);
  }
}

}  // namespace stillwander::platform
