#include "platform/linux/presence/mutter_idle_monitor.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr int kCallTimeoutMs = 5000;

using VariantPtr = GUniquePtr<GVariant, g_variant_unref>;

// The id in an AddIdleWatch or AddUserActiveWatch reply; 0 (no watch) when the call failed.
std::uint32_t watch_id(GVariant* reply) {
  guint32 id = 0;
  if (reply) g_variant_get(reply, "(u)", &id);
  return id;
}

}  // namespace

struct MutterIdleMonitor::Pending {
  MutterIdleMonitor* monitor;
  const char* method;
  Answer answer;
  unsigned generation;
};

MutterIdleMonitor::MutterIdleMonitor(GDBusConnection* bus, std::string owner, const IdleWatch::Handlers& reports)
    : bus_(GObjectRef<GDBusConnection>::add_ref(bus)), owner_(std::move(owner)), reports_(reports) {}

MutterIdleMonitor::~MutterIdleMonitor() {
  g_cancellable_cancel(calls_.get());
  remove_watch(idle_watch_);
  remove_watch(active_watch_);
}

void MutterIdleMonitor::set_threshold(std::chrono::milliseconds threshold) {
  if (threshold == threshold_) return;
  threshold_ = threshold;
  ++idle_generation_;
  remove_watch(std::exchange(idle_watch_, 0));
  if (threshold_.count() == 0) {
    ++away_generation_;
    remove_watch(std::exchange(active_watch_, 0));
    state_ = State::kPresent;
    return;
  }
  // While idle is reported, the watch for the return stays: the new threshold counts from then.
  call("AddIdleWatch", g_variant_new("(t)", static_cast<guint64>(threshold_.count())), "(u)",
       &MutterIdleMonitor::idle_watch_added, idle_generation_);
}

void MutterIdleMonitor::call(const char* method, GVariant* parameters, const char* reply_type, Answer answer,
                             unsigned generation) {
  auto pending = std::make_unique<Pending>(Pending{this, method, answer, generation});
  g_dbus_connection_call(bus_.get(), owner_.c_str(), kObjectPath, kInterface, method, parameters,
                         G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, calls_.get(),
                         on_reply, pending.release());
}

void MutterIdleMonitor::on_reply(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  GErrorPtr error;
  const VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, out_ptr(error)));
  // Cancelled: the monitor is gone.
  if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  if (error) g_warning("the idle monitor's %s failed: %s", pending->method, error->message);
  guarded("idle monitor reply", [&] { (pending->monitor->*pending->answer)(pending->generation, reply.get()); });
}

void MutterIdleMonitor::remove_watch(std::uint32_t id) {
  if (id == 0) return;
  g_dbus_connection_call(bus_.get(), owner_.c_str(), kObjectPath, kInterface, "RemoveWatch", g_variant_new("(u)", id),
                         nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr, nullptr);
}

void MutterIdleMonitor::heard(const OwnerSignal& signal) {
  if (!signal.is(kInterface, "WatchFired", G_VARIANT_TYPE("(u)"))) return;
  guint32 id = 0;
  g_variant_get(signal.parameters, "(u)", &id);
  watch_fired(id);
}

void MutterIdleMonitor::watch_fired(std::uint32_t id) {
  if (id == 0) return;
  if (id == idle_watch_ && state_ == State::kPresent) {
    state_ = State::kAsking;
    // The compositor answers in order and tells of input only on a watch it has answered with,
    // so the idle report always comes before the return.
    call("GetIdletime", nullptr, "(t)", &MutterIdleMonitor::idle_time_read, away_generation_);
    call("AddUserActiveWatch", nullptr, "(u)", &MutterIdleMonitor::active_watch_added, away_generation_);
  } else if (id == active_watch_) {
    // It fires once and is gone.
    active_watch_ = 0;
    const bool reported = state_ == State::kIdle;
    state_ = State::kPresent;
    ++away_generation_;
    if (reported) reports_.active();
  }
}

void MutterIdleMonitor::idle_watch_added(unsigned generation, GVariant* reply) {
  const auto id = watch_id(reply);
  if (generation == idle_generation_)
    idle_watch_ = id;
  else
    remove_watch(id);  // made for a threshold that has changed since
}

void MutterIdleMonitor::active_watch_added(unsigned generation, GVariant* reply) {
  const auto id = watch_id(reply);
  if (generation == away_generation_)
    active_watch_ = id;
  else
    remove_watch(id);  // watching stopped since
}

void MutterIdleMonitor::idle_time_read(unsigned generation, GVariant* reply) {
  if (generation != away_generation_) return;
  // Without an answer, the watch fired when the idle time reached the threshold: about now.
  guint64 idle_ms = static_cast<guint64>(threshold_.count());
  if (reply) g_variant_get(reply, "(t)", &idle_ms);
  const std::int64_t now_ms = g_get_real_time() / 1000;
  state_ = State::kIdle;
  reports_.idle(now_ms - static_cast<std::int64_t>(std::min<guint64>(idle_ms, now_ms)));
}

}  // namespace stillwander::platform
