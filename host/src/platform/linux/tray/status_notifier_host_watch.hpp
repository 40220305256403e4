#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/linux/dbus/latest_call.hpp"
#include "platform/linux/dbus/owned_name_watch.hpp"

namespace stillwander::platform {

// Follows whether a panel shows status notifier items: the StatusNotifierWatcher's name has an
// owner and that watcher says a host is registered. Panels come and go (a crash, an extension
// switched off, a restart), and the watcher tells of it through the change of its name's owner
// and its StatusNotifierHostRegistered / StatusNotifierHostUnregistered signals; after each, the
// IsStatusNotifierHostRegistered property is read again, since one host leaving need not mean
// none is left. Nothing is asked at intervals.
class StatusNotifierHostWatch {
 public:
  // `bus` may be null (no session bus: never registered). Nothing is asked while the main loop
  // waits: the state is first known once the bus has told whether the watcher's name has an
  // owner and, if it has, the watcher has answered (or not, within two seconds). `on_change` runs
  // on the main loop when the state becomes known and whenever it changes after that.
  StatusNotifierHostWatch(GDBusConnection* bus, std::function<void()> on_change);
  StatusNotifierHostWatch(const StatusNotifierHostWatch&) = delete;
  StatusNotifierHostWatch& operator=(const StatusNotifierHostWatch&) = delete;

  bool known() const { return registered_.has_value(); }
  // False also while not known yet.
  bool registered() const { return registered_.value_or(false); }
  // Whether the watcher's name has an owner, host or not, as the bus last said.
  bool watcher_owned() const { return watcher_ && !watcher_->owner().empty(); }

 private:
  void owner_changed(const std::string& owner);
  void heard(const OwnerSignal& signal);
  // Reads the property again; an answer still pending is dropped, so the newest one counts.
  void read();
  void set(bool registered);

  std::function<void()> on_change_;
  std::optional<bool> registered_;
  LatestCall reading_;
  std::optional<OwnedNameWatch> watcher_;  // last: its handlers use the rest; none without a bus
};

}  // namespace stillwander::platform
