#pragma once

#include <gio/gio.h>

#include <functional>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Follows whether a panel shows status notifier items: the StatusNotifierWatcher's name has an
// owner and that watcher says a host is registered. Panels come and go (a crash, an extension
// switched off, a restart), and the watcher tells of it through the change of its name's owner
// and its StatusNotifierHostRegistered / StatusNotifierHostUnregistered signals; after each, the
// IsStatusNotifierHostRegistered property is read again, since one host leaving need not mean
// none is left. Nothing is asked at intervals.
class StatusNotifierHostWatch {
 public:
  // `bus` may be null (no session bus: never registered). The state is read once, synchronously,
  // so that registered() is right from the start; `on_change` runs on the main loop whenever it
  // changes later.
  StatusNotifierHostWatch(GDBusConnection* bus, std::function<void()> on_change);
  ~StatusNotifierHostWatch();
  StatusNotifierHostWatch(const StatusNotifierHostWatch&) = delete;
  StatusNotifierHostWatch& operator=(const StatusNotifierHostWatch&) = delete;

  bool registered() const { return registered_; }

 private:
  static void on_owner_appeared(GDBusConnection* bus, const char* name, const char* owner, gpointer self) noexcept;
  static void on_owner_vanished(GDBusConnection* bus, const char* name, gpointer self) noexcept;
  static void on_watcher_signal(GDBusConnection* bus, const char* sender, const char* path, const char* interface,
                                const char* signal, GVariant* parameters, gpointer self) noexcept;
  static void on_property_read(GObject* bus, GAsyncResult* result, gpointer self) noexcept;

  // Reads the property again; an answer still pending is dropped, so the newest one counts.
  void read_again();
  void stop_reading();
  void set(bool registered);

  GObjectRef<GDBusConnection> bus_;
  std::function<void()> on_change_;
  bool registered_ = false;
  guint name_watch_ = 0;
  guint host_signals_ = 0;
  GObjectRef<GCancellable> reading_;
};

}  // namespace stillwander::platform
