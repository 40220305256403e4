#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/threading/scheduler.hpp"

namespace stillwander {

// Whole seconds as M:SS: minutes without leading zeros or upper limit, seconds always two digits
// (1500 → "25:00", 65 → "1:05", 3600 → "60:00"), as the page writes them.
std::string minutes_and_seconds(std::int64_t seconds);

// A tooltip that counts down: `prefix`, the seconds left as M:SS, then `suffix`
// ("Focus - " "24:59" " left").
struct CountdownTooltip {
  std::string prefix;
  std::int64_t seconds = 0;
  std::string suffix;
};

// Counts a tooltip down once a second on the host's own clock, to 0:00, which then stays; it
// shows the first text at once. A page hidden in the tray hands its countdown over this way
// instead of waking every second to send the next text. Each text is worked out from the start
// on the monotonic clock, so late timeouts never let it drift. Destroying it stops it.
class TooltipCountdown {
 public:
  // Monotonic milliseconds.
  using Clock = std::function<std::chrono::milliseconds()>;
  using Show = std::function<void(const std::string&)>;

  TooltipCountdown(Scheduler& scheduler, Clock now, CountdownTooltip tooltip, Show show);
  TooltipCountdown(const TooltipCountdown&) = delete;
  TooltipCountdown& operator=(const TooltipCountdown&) = delete;

 private:
  void tick();

  Scheduler& scheduler_;
  Clock now_;
  CountdownTooltip tooltip_;
  Show show_;
  std::chrono::milliseconds started_;
  std::int64_t shown_seconds_ = -1;
  std::unique_ptr<Scheduler::Pending> next_;
};

}  // namespace stillwander
