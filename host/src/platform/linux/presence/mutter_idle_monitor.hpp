#pragma once

#include <gio/gio.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/linux/dbus/owned_name_watch.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/presence/idle_source.hpp"
#include "platform/linux/presence/idle_watch.hpp"

namespace stillwander::platform {

// Idle time from GNOME's compositor, which keeps the watches itself: one idle watch at the
// threshold (it fires each time the idle time reaches it, at once when it already has), and while
// idle is reported one that fires at the next input. Nothing is asked at intervals. Only `owner`,
// the unique name that owns the compositor's well-known name, is asked, and only its signals are
// handed to heard(): the one that follows the name (IdleWatch, with an OwnedNameWatch on
// kObjectPath) hears that connection alone, so a watch id forged by another connection changes
// nothing.
class MutterIdleMonitor final : public IdleSource {
 public:
  static constexpr const char* kBusName = "org.gnome.Mutter.IdleMonitor";
  static constexpr const char* kObjectPath = "/org/gnome/Mutter/IdleMonitor/Core";

  // `reports` must outlive this.
  MutterIdleMonitor(GDBusConnection* bus, std::string owner, const IdleWatch::Handlers& reports);
  // Removes its watches, as far as the compositor still listens.
  ~MutterIdleMonitor() override;
  MutterIdleMonitor(const MutterIdleMonitor&) = delete;
  MutterIdleMonitor& operator=(const MutterIdleMonitor&) = delete;

  void set_threshold(std::chrono::milliseconds threshold) override;
  // A signal of `owner`; only WatchFired tells anything.
  void heard(const OwnerSignal& signal);

 private:
  enum class State { kPresent, kAsking, kIdle };  // kAsking: the idle watch fired, the idle time is asked
  using Answer = void (MutterIdleMonitor::*)(unsigned generation, GVariant* reply);
  struct Pending;

  static void on_reply(GObject* bus, GAsyncResult* result, gpointer pending) noexcept;

  // Asks the compositor; `answer` gets the reply (null when it failed) and `generation`.
  void call(const char* method, GVariant* parameters, const char* reply_type, Answer answer, unsigned generation);
  void remove_watch(std::uint32_t id);
  void watch_fired(std::uint32_t id);
  void idle_watch_added(unsigned generation, GVariant* reply);
  void active_watch_added(unsigned generation, GVariant* reply);
  void idle_time_read(unsigned generation, GVariant* reply);

  GObjectRef<GDBusConnection> bus_;
  std::string owner_;
  const IdleWatch::Handlers& reports_;
  std::chrono::milliseconds threshold_{0};
  State state_ = State::kPresent;
  std::uint32_t idle_watch_ = 0;
  std::uint32_t active_watch_ = 0;
  // A reply is for the watch or the absence current when it was asked for. These move on when
  // the idle watch is replaced and when an absence ends, so a late reply is known as stale.
  unsigned idle_generation_ = 0;
  unsigned away_generation_ = 0;
  GObjectRef<GCancellable> calls_ = GObjectRef<GCancellable>::adopt(g_cancellable_new());
};

}  // namespace stillwander::platform
