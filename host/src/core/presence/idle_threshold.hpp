#pragma once

#include <chrono>

namespace stillwander {

// The idle-time source as the presence service sets it up: how long without input counts as
// idle.
class IdleThreshold {
 public:
  virtual ~IdleThreshold() = default;
  // 0 stops watching idle time.
  virtual void set_idle_threshold(std::chrono::seconds threshold) = 0;
};

}  // namespace stillwander
