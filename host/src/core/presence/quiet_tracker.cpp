/*
 * Keeps one flag per source, merges the flags on each report and emits only when the merged reason
 * differs from the one last told.
 */
#include "core/presence/quiet_tracker.hpp"

#include <cstddef>

namespace stillwander {

void QuietTracker::report(QuietSource source, bool quiet) {
  holds_[static_cast<std::size_t>(source)] = quiet;
  const std::optional<QuietReason> now = merged();
  if (now == told_) return;
  // Stored before emitting, so a callback that asks reason() already gets the new state.
  const std::optional<QuietReason> before = std::exchange(told_, now);
  // When `now` is empty, `before` must hold a reason, since the two differ.
  emit_(now ? QuietChange{true, *now} : QuietChange{false, *before});
}

std::optional<QuietReason> QuietTracker::merged() const {
  std::optional<QuietReason> reason;
  for (std::size_t i = 0; i < kQuietSources; ++i) {
    if (!holds_[i]) continue;
    const QuietReason held = reason_of(static_cast<QuietSource>(i));
    if (held == QuietReason::kDoNotDisturb) return held;
    reason = held;
  }
  return reason;
}

}  // namespace stillwander
