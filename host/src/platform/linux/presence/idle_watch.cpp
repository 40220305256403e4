#include "platform/linux/presence/idle_watch.hpp"

#include <algorithm>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/presence/idle_source.hpp"
#include "platform/linux/presence/mutter_idle_monitor.hpp"
#include "platform/linux/presence/x11_idle_time.hpp"

namespace stillwander::platform {

IdleWatch::IdleWatch(GDBusConnection* session_bus, Display* x_display, Handlers handlers)
    : bus_(GObjectRef<GDBusConnection>::add_ref(session_bus)),
      x_display_(X11IdleTime::available(x_display) ? x_display : nullptr),
      handlers_(std::move(handlers)) {
  reports_.idle = [this](std::int64_t since_ms) {
    idle_reported_ = true;
    handlers_.idle(since_ms);
  };
  reports_.active = [this] {
    idle_reported_ = false;
    handlers_.active();
  };
  if (!session_bus) {
    use_x11();
    return;
  }
  // Until the bus has said whether the compositor runs (on the main loop), no source is used.
  // Neither callback runs once the watch is ended, so `this` is safe as their data.
  name_watch_ = g_bus_watch_name_on_connection(session_bus, MutterIdleMonitor::kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                               on_mutter_appeared, on_mutter_vanished, this, nullptr);
}

IdleWatch::~IdleWatch() {
  if (name_watch_) g_bus_unwatch_name(name_watch_);
}

void IdleWatch::set_threshold(std::chrono::seconds threshold) {
  threshold = std::max(threshold, std::chrono::seconds{0});
  if (threshold == threshold_) return;
  threshold_ = threshold;
  if (threshold_.count() == 0) idle_reported_ = false;
  if (source_) source_->set_threshold(threshold_);
}

void IdleWatch::on_mutter_appeared(GDBusConnection*, const char*, const char* owner, gpointer self) noexcept {
  guarded("idle monitor appeared", [&] {
    auto& watch = *static_cast<IdleWatch*>(self);
    watch.use(std::make_unique<MutterIdleMonitor>(watch.bus_.get(), owner, watch.reports_));
  });
}

void IdleWatch::on_mutter_vanished(GDBusConnection*, const char*, gpointer self) noexcept {
  guarded("idle monitor vanished", [&] { static_cast<IdleWatch*>(self)->use_x11(); });
}

void IdleWatch::use_x11() { use(x_display_ ? std::make_unique<X11IdleTime>(x_display_, reports_) : nullptr); }

void IdleWatch::use(std::unique_ptr<IdleSource> source) {
  // The source that goes takes its idle report along: nothing would tell its end any more.
  source_.reset();
  if (idle_reported_) reports_.active();
  source_ = std::move(source);
  if (source_ && threshold_.count() > 0) source_->set_threshold(threshold_);
}

}  // namespace stillwander::platform
