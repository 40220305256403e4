#pragma once

#include <chrono>
#include <cstdint>

namespace stillwander {

// The time of day in milliseconds since the epoch, as the page's Date.now() counts it, so that
// the page can subtract the moments it is told from its own.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t now_ms() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  std::int64_t now_ms() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace stillwander
