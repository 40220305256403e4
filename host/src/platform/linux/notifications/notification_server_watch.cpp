#include "platform/linux/notifications/notification_server_watch.hpp"

#include <utility>

#include "core/notifications/notify_call.hpp"
#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kBusName = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

}  // namespace

NotificationServerWatch::NotificationServerWatch(GDBusConnection* bus, ActionHandler on_action)
    : bus_(GObjectRef<GDBusConnection>::add_ref(bus)), on_action_(std::move(on_action)) {
  // Watching does not start a server: the first Notify does, where the desktop starts one on demand.
  // Neither callback runs once the watch is ended, so `this` is safe as their data.
  watch_ = g_bus_watch_name_on_connection(bus, kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE, on_appeared, on_vanished, this,
                                          nullptr);
}

NotificationServerWatch::~NotificationServerWatch() {
  unsubscribe();
  g_bus_unwatch_name(watch_);
}

void NotificationServerWatch::on_appeared(GDBusConnection*, const char*, const char* owner, gpointer self) noexcept {
  guarded("notification server appeared", [&] { static_cast<NotificationServerWatch*>(self)->follow(owner); });
}

void NotificationServerWatch::on_vanished(GDBusConnection*, const char*, gpointer self) noexcept {
  guarded("notification server vanished", [&] { static_cast<NotificationServerWatch*>(self)->follow(nullptr); });
}

void NotificationServerWatch::follow(const char* owner) {
  unsubscribe();
  owner_ = owner ? owner : "";
  shown_.owner_changed(owner ? owner : "");
  if (!owner) return;
  // With a unique name as the sender, the bus delivers only what that connection emits, and no
  // one else can take the name over.
  subscription_ = g_dbus_connection_signal_subscribe(bus_.get(), owner, kInterface, nullptr, kObjectPath, nullptr,
                                                     G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
}

void NotificationServerWatch::unsubscribe() noexcept {
  if (subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), std::exchange(subscription_, 0));
}

void NotificationServerWatch::on_signal(GDBusConnection*, const char* sender, const char*, const char*,
                                        const char* signal, GVariant* parameters, gpointer self) noexcept {
  guarded("notification signal", [&] {
    auto& watch = *static_cast<NotificationServerWatch*>(self);
    if (!sender) return;
    if (g_strcmp0(signal, "ActionInvoked") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
      guint32 id = 0;
      const char* key = nullptr;
      g_variant_get(parameters, "(u&s)", &id, &key);
      const auto button = button_key(key);
      if (button && watch.shown_.is_ours(sender, id)) watch.on_action_(std::string(*button));
    } else if (g_strcmp0(signal, "NotificationClosed") == 0 &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
      guint32 id = 0, reason = 0;
      g_variant_get(parameters, "(uu)", &id, &reason);
      watch.shown_.closed(sender, id);
    }
  });
}

}  // namespace stillwander::platform
