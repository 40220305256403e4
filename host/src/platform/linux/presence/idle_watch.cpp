#include "platform/linux/presence/idle_watch.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/linux/presence/idle_source.hpp"
#include "platform/linux/presence/mutter_idle_monitor.hpp"
#include "platform/linux/presence/x11_idle_time.hpp"

namespace stillwander::platform {

IdleWatch::IdleWatch(GDBusConnection* session_bus, Display* x_display, Handlers handlers)
    : x_display_(X11IdleTime::available(x_display) ? x_display : nullptr), handlers_(std::move(handlers)) {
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
  compositor_.emplace(
      session_bus, MutterIdleMonitor::kBusName, std::vector<std::string>{MutterIdleMonitor::kObjectPath},
      OwnedNameWatch::Handlers{.owner_changed = [this](const std::string& owner) { compositor_changed(owner); },
                               .signal = [this](const OwnerSignal& signal) { heard(signal); }});
}

// Out of line: the sources' type is complete here.
IdleWatch::~IdleWatch() = default;

void IdleWatch::set_threshold(std::chrono::seconds threshold) {
  threshold = std::max(threshold, std::chrono::seconds{0});
  if (threshold == threshold_) return;
  threshold_ = threshold;
  if (threshold_.count() == 0) idle_reported_ = false;
  if (source_) source_->set_threshold(threshold_);
}

void IdleWatch::compositor_changed(const std::string& owner) {
  if (owner.empty()) return use_x11();
  use(std::make_unique<MutterIdleMonitor>(compositor_->bus(), owner, reports_));
}

void IdleWatch::heard(const OwnerSignal& signal) {
  // Signals come only while the compositor has an owner, whose monitor is then the source.
  if (auto* monitor = dynamic_cast<MutterIdleMonitor*>(source_.get())) monitor->heard(signal);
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
