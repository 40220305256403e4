/*
 * Turns bus events into one remembered yes or no. The name's owner appearing and the watcher's
 * host signals both lead to a fresh asynchronous property read, whose answer goes through `set`;
 * the owner vanishing skips the read and sets false. `set` is where the change callback runs. The
 * GLib callbacks get a bare `this`, so a read is cancelled before it is replaced or the object
 * goes.
 */
#include "platform/linux/tray/status_notifier_host_watch.hpp"

#include <string_view>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr int kReadTimeoutMs = 2000;

using VariantPtr = GUniquePtr<GVariant, g_variant_unref>;

// The variant is returned floating; the D-Bus call it is passed to takes it over, so nobody here
// unrefs it.
GVariant* property_request() { return g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"); }

// The answer to Properties.Get: a boolean in a variant.
bool says_registered(GVariant* reply) {
  // No reply means the call failed or timed out, which counts as no host.
  if (!reply) return false;
  // Two layers come off: `(<true>,)` gives `<true>`, then `true`. Both getters return a new
  // reference, hence the owning pointers.
  VariantPtr boxed(g_variant_get_child_value(reply, 0));
  VariantPtr value(g_variant_get_variant(boxed.get()));
  return g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value.get());
}

}  // namespace

StatusNotifierHostWatch::StatusNotifierHostWatch(GDBusConnection* bus, std::function<void()> on_change)
    : bus_(GObjectRef<GDBusConnection>::add_ref(bus)), on_change_(std::move(on_change)) {
  if (!bus) {
    // Set directly rather than through `set`, so `on_change` does not run inside the constructor,
    // when the owner's later members may not be built yet.
    registered_ = false;
    return;
  }
  // Subscribed before the first read: a change after the watcher has answered it is told.
  host_signals_ = g_dbus_connection_signal_subscribe(bus, kWatcherName, kWatcherName, nullptr, kWatcherPath, nullptr,
                                                     G_DBUS_SIGNAL_FLAGS_NONE, on_watcher_signal, this, nullptr);
  // The name's first state is told on the main loop too: an owner starts the first read, none
  // makes the state known at once.
  name_watch_ = g_bus_watch_name_on_connection(bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, on_owner_appeared,
                                               on_owner_vanished, this, nullptr);
}

StatusNotifierHostWatch::~StatusNotifierHostWatch() {
  // A cancelled read still calls back later, after this object is gone; `on_property_read` then
  // returns without touching `self`.
  stop_reading();
  if (host_signals_) g_dbus_connection_signal_unsubscribe(bus_.get(), host_signals_);
  if (name_watch_) g_bus_unwatch_name(name_watch_);
}

void StatusNotifierHostWatch::read_again() {
  stop_reading();
  // A cancelled GCancellable stays cancelled, so every read needs a new one.
  reading_ = GObjectRef<GCancellable>::adopt(g_cancellable_new());
  g_dbus_connection_call(bus_.get(), kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                         property_request(), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kReadTimeoutMs,
                         reading_.get(), on_property_read, this);
}

void StatusNotifierHostWatch::stop_reading() {
  if (reading_) g_cancellable_cancel(reading_.get());
  reading_.reset();
}

void StatusNotifierHostWatch::set(bool registered) {
  // An empty optional differs from both values, so a first answer of false is reported too; a
  // second false is not.
  if (std::exchange(registered_, registered) != registered) on_change_();
}

void StatusNotifierHostWatch::on_owner_appeared(GDBusConnection*, const char*, const char*, gpointer self) noexcept {
  guarded("tray watcher appeared", [self] { static_cast<StatusNotifierHostWatch*>(self)->read_again(); });
}

void StatusNotifierHostWatch::on_owner_vanished(GDBusConnection*, const char*, gpointer self) noexcept {
  guarded("tray watcher vanished", [self] {
    auto& watch = *static_cast<StatusNotifierHostWatch*>(self);
    // Dropped first, or a late answer from the old owner could set the state back to true.
    watch.stop_reading();
    watch.set(false);
  });
}

void StatusNotifierHostWatch::on_watcher_signal(GDBusConnection*, const char*, const char*, const char*,
                                                const char* signal, GVariant*, gpointer self) noexcept {
  guarded("tray watcher signal", [&] {
    const std::string_view name = signal;
    if (name == "StatusNotifierHostRegistered" || name == "StatusNotifierHostUnregistered")
      static_cast<StatusNotifierHostWatch*>(self)->read_again();
  });
}

void StatusNotifierHostWatch::on_property_read(GObject* bus, GAsyncResult* result, gpointer self) noexcept {
  GErrorPtr error;
  // Finished even when cancelled, to release the result, and before `self` is used.
  VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, out_ptr(error)));
  // A cancelled read belongs to a watch that has moved on to a newer one, or is gone.
  if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  guarded("tray watcher property", [&] {
    auto& watch = *static_cast<StatusNotifierHostWatch*>(self);
    watch.reading_.reset();
    watch.set(says_registered(reply.get()));
  });
}

}  // namespace stillwander::platform
