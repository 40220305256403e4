/*
 * Each tick computes the time left from the start, shows it if it changed, and schedules the next
 * tick until zero.
 */
#include "core/tray/tooltip_countdown.hpp"

#include <algorithm>
#include <utility>

namespace stillwander {

using std::chrono::milliseconds;

std::string minutes_and_seconds(std::int64_t seconds) {
  const std::int64_t rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

// `started_` reads the clock through the member, as the parameter is already moved from; `now_`
// must therefore stay declared before it.
TooltipCountdown::TooltipCountdown(Scheduler& scheduler, Clock now, CountdownTooltip tooltip, Show show)
    : scheduler_(scheduler),
      now_(std::move(now)),
      tooltip_(std::move(tooltip)),
      show_(std::move(show)),
      started_(now_()) {
  tick();
}

void TooltipCountdown::tick() {
  const milliseconds elapsed = now_() - started_;
  const std::int64_t passed = elapsed / std::chrono::seconds(1);
  const std::int64_t left = std::max<std::int64_t>(0, tooltip_.seconds - passed);
  // A timeout that fires a little early finds the same second and only waits on.
  if (left != shown_seconds_) {
    shown_seconds_ = left;
    show_(tooltip_.prefix + minutes_and_seconds(left) + tooltip_.suffix);
  }
  if (left == 0) return next_.reset();
  // Waits for the next whole second since the start: at 2300 ms elapsed, 2 have passed, so the
  // wait is 3000 - 2300 = 700 ms.
  next_ = scheduler_.schedule(std::chrono::seconds(passed + 1) - elapsed, [this] { tick(); });
}

}  // namespace stillwander
