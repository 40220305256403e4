#include "platform/linux/tray/status_notifier_host_watch.hpp"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace stillwander::platform {

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
// The page's tray|new waits for the first answer: a watcher that has not given it by then counts
// as one without a panel.
constexpr std::chrono::milliseconds kReadWithin{2000};

}  // namespace

StatusNotifierHostWatch::StatusNotifierHostWatch(GDBusConnection* bus, std::function<void()> on_change)
    : on_change_(std::move(on_change)), reading_(kReadWithin) {
  if (!bus) {
    registered_ = false;
    return;
  }
  // The name's first state is told on the main loop: an owner starts the first read, none makes
  // the state known at once. The owner's signals are heard before that read is asked, so a
  // change after the watcher has answered it is told.
  watcher_.emplace(bus, kWatcherName, std::vector<std::string>{kWatcherPath},
                   OwnedNameWatch::Handlers{.owner_changed = [this](const std::string& owner) { owner_changed(owner); },
                                            .signal = [this](const OwnerSignal& signal) { heard(signal); }});
}

void StatusNotifierHostWatch::owner_changed(const std::string& owner) {
  if (!owner.empty()) return read();
  reading_.cancel();
  set(false);
}

void StatusNotifierHostWatch::heard(const OwnerSignal& signal) {
  // The signals carry nothing: which host came or went does not say whether any is left.
  if (signal.is(kWatcherName, "StatusNotifierHostRegistered", G_VARIANT_TYPE_TUPLE) ||
      signal.is(kWatcherName, "StatusNotifierHostUnregistered", G_VARIANT_TYPE_TUPLE))
    read();
}

void StatusNotifierHostWatch::read() {
  // A failed read, or an answer that is not a boolean, tells of no host.
  reading_.read_property(
      watcher_->bus(), watcher_->owner(), {kWatcherPath, kWatcherName, "IsStatusNotifierHostRegistered"},
      [this](GVariant* value, const char*) {
        set(value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value));
      });
}

void StatusNotifierHostWatch::set(bool registered) {
  // An empty optional differs from both values, so a first answer of false is reported too; a
  // second false is not.
  if (std::exchange(registered_, registered) != registered) on_change_();
}

}  // namespace stillwander::platform
