#pragma once

#include <glib.h>

#include <chrono>

#include "core/presence/idle_time_readings.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/presence/idle_source.hpp"
#include "platform/linux/presence/idle_watch.hpp"

namespace stillwander::platform {

// Idle time from the X server's MIT-SCREEN-SAVER extension, which can only be asked: it is read
// on a timer while a threshold is set, as rarely as IdleTimeReadings says (at most every 15 s,
// and while the user is present not before the threshold could be reached). The return is seen
// by the first reading after it. Uses the display of the main thread, like GDK.
class X11IdleTime final : public IdleSource {
 public:
  // Whether `display` (may be null) has the extension.
  static bool available(Display* display);

  // `display` must be available; `reports` must outlive this.
  X11IdleTime(Display* display, const IdleWatch::Handlers& reports) : display_(display), reports_(reports) {}
  X11IdleTime(const X11IdleTime&) = delete;
  X11IdleTime& operator=(const X11IdleTime&) = delete;

  void set_threshold(std::chrono::milliseconds threshold) override;

 private:
  static gboolean on_timer(gpointer self) noexcept;
  void read();
  void read_in(std::chrono::milliseconds delay);

  Display* display_;
  const IdleWatch::Handlers& reports_;
  IdleTimeReadings readings_;
  SourceId timer_;
};

}  // namespace stillwander::platform
