#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/notifications/shown_notifications.hpp"
#include "platform/linux/dbus/owned_name_watch.hpp"

namespace stillwander::platform {

// Follows which connection owns org.freedesktop.Notifications on `bus` and listens to that one
// alone: a button press signalled by any other connection, or by the owner about a notification
// it did not show us, is ignored. When the name changes hands (the server quits, crashes or is
// replaced) every remembered id is forgotten, since the next server numbers afresh. Lives on the
// main thread.
class NotificationServerWatch {
 public:
  using ActionHandler = std::function<void(const std::string& key)>;

  NotificationServerWatch(GDBusConnection* bus, ActionHandler on_action);
  NotificationServerWatch(const NotificationServerWatch&) = delete;
  NotificationServerWatch& operator=(const NotificationServerWatch&) = delete;

  // `server` (the unique name that answered) has shown one of ours as `id`.
  void shown(std::string server, std::uint32_t id) { shown_.shown(std::move(server), id); }
  // `id` is no longer to act; answers the server to close it at, none if it is not ours there.
  std::optional<std::string> withdraw(std::uint32_t id) { return shown_.withdraw(id); }
  // The unique name of the name's current owner as last seen; empty while there is none, or
  // before the bus has said.
  const std::string& owner() const { return server_.owner(); }

 private:
  void heard(const OwnerSignal& signal);

  ActionHandler on_action_;
  ShownNotifications shown_;
  OwnedNameWatch server_;  // last: its handlers use the rest
};

}  // namespace stillwander::platform
