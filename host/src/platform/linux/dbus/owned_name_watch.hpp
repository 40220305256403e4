#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// One signal of a name's owner.
struct OwnerSignal {
  const char* path;
  const char* interface;
  const char* member;
  GVariant* parameters;

  // Whether it is `member` of `interface` with arguments of `type`.
  bool is(const char* interface, const char* member, const GVariantType* type) const;
};

// Follows which connection owns a well-known name on `bus` and hears the signals that connection
// alone emits on the given object paths. Any connection may send a signal with the name's path and
// interface; subscribed with the owner's unique name as the sender, the bus hands over only the
// owner's, so a forged one never reaches the handler. Neither handler runs once the watch is gone.
// Lives on the main thread.
class OwnedNameWatch {
 public:
  struct Handlers {
    // The name has a new owner (its unique name), or none (empty). A new owner's signals are heard
    // already, so a first read asked from here misses no change.
    std::function<void(const std::string& owner)> owner_changed;
    std::function<void(const OwnerSignal& signal)> signal;
  };

  OwnedNameWatch(GDBusConnection* bus, const char* name, std::vector<std::string> paths, Handlers handlers);
  OwnedNameWatch(const OwnedNameWatch&) = delete;
  OwnedNameWatch& operator=(const OwnedNameWatch&) = delete;

  // Hears `path` too, from the current owner only: a later owner is heard on the first paths.
  void listen(const std::string& path);

  GDBusConnection* bus() const { return bus_.get(); }
  // The unique name of the current owner as last seen; empty while there is none, or before the
  // bus has said.
  const std::string& owner() const { return owner_; }

 private:
  static void on_appeared(GDBusConnection*, const char*, const char* owner, gpointer self) noexcept;
  static void on_vanished(GDBusConnection*, const char*, gpointer self) noexcept;
  static void on_signal(GDBusConnection*, const char* sender, const char* path, const char* interface,
                        const char* member, GVariant* parameters, gpointer self) noexcept;
  void follow(const char* owner);

  GObjectRef<GDBusConnection> bus_;
  std::vector<std::string> paths_;
  Handlers handlers_;
  std::string owner_;
  NameWatchId watch_;
  std::vector<SignalSubscriptionId> subscriptions_;  // to the current owner
};

}  // namespace stillwander::platform
