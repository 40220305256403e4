/*
 * Polls the X server's idle time with one-shot timers. Each reading goes to readings_, which
 * decides both whether idle or active is reported and how long to wait, and read() then arms the
 * next timer, so the chain runs until set_threshold() gets 0.
 */
#include "platform/linux/presence/x11_idle_time.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <cstdint>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

using Ms = std::chrono::milliseconds;

Ms monotonic_now() { return Ms{g_get_monotonic_time() / 1000}; }

}  // namespace

bool X11IdleTime::available(Display* display) {
  int event_base = 0, error_base = 0;
  return display && XScreenSaverQueryExtension(display, &event_base, &error_base);
}

void X11IdleTime::set_threshold(Ms threshold) {
  timer_.remove();
  if (threshold.count() == 0) {
    readings_.stop();
    return;
  }
  readings_.set_threshold(threshold);
  read_in(readings_.wait_before_reading(monotonic_now()));
}

void X11IdleTime::read_in(Ms delay) {
  // A timer this long fires early at worst, and the reading then schedules the next.
  constexpr Ms kLongest = std::chrono::hours(24);
  // The clamp keeps the delay within guint: a negative one becomes 0, and 24 hours are 86,400,000
  // ms.
  timer_ = SourceId(g_timeout_add(static_cast<guint>(std::clamp(delay, Ms{0}, kLongest).count()), on_timer, this));
}

gboolean X11IdleTime::on_timer(gpointer self) noexcept {
  auto& source = *static_cast<X11IdleTime*>(self);
  // Returning G_SOURCE_REMOVE ends this source, so timer_ lets go of it before read() stores the
  // next one.
  source.timer_.ended();
  guarded("X11 idle time", [&] { source.read(); });
  return G_SOURCE_REMOVE;
}

void X11IdleTime::read() {
  const Ms now = monotonic_now();
  // The extension fills in a structure of the caller's: nothing to allocate or free.
  XScreenSaverInfo info{};
  if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info)) {
    g_warning("the X server did not tell the idle time");
    read_in(IdleTimeReadings::kReadingGap);
    return;
  }
  const Ms idle{static_cast<std::int64_t>(info.idle)};
  const auto outcome = readings_.read(now, idle);
  // Armed before reporting, so a handler that sets the threshold to 0 removes this timer too.
  read_in(outcome.next_reading_in);
  // The start of idleness is wall-clock time, unlike `now`: at 1,000,000 ms with 300,000 idle,
  // 700,000 is reported.
  if (outcome.change == IdleTimeReadings::Change::kIdle)
    reports_.idle(g_get_real_time() / 1000 - idle.count());
  else if (outcome.change == IdleTimeReadings::Change::kActive)
    reports_.active();
}

}  // namespace stillwander::platform
