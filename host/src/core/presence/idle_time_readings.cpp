#include "core/presence/idle_time_readings.hpp"

#include <algorithm>

namespace stillwander {

IdleTimeReadings::Ms IdleTimeReadings::wait_before_reading(Ms now) const {
  if (!last_reading_) return Ms{0};
  return std::max(Ms{0}, *last_reading_ + kReadingGap - now);
}

IdleTimeReadings::Outcome IdleTimeReadings::read(Ms now, Ms idle) {
  last_reading_ = now;
  const Ms last_input = now - std::max(idle, Ms{0});
  Change change = Change::kNone;
  if (!report_ && idle >= threshold_) {
    report_ = Report{last_input, now};
    change = Change::kIdle;
  } else if (report_) {
    // Without input the last input read anew differs from the reported one only by the jitter of
    // two readings; with input it lies after the report, later by at least the idle time then.
    // Halfway between the two tells them apart whatever the threshold.
    const Ms halfway = report_->last_input + (report_->read_at - report_->last_input) / 2;
    if (last_input > halfway) {
      report_ = std::nullopt;
      change = Change::kActive;
    }
  }
  // While away, only the next reading can see the return; while present, idle cannot be reached
  // before threshold - idle has passed.
  const Ms next = report_ ? kReadingGap : std::max(kReadingGap, threshold_ - idle);
  return {change, next};
}

}  // namespace stillwander
