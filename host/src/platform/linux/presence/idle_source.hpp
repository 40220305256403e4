#pragma once

#include <chrono>

namespace stillwander::platform {

// One way of learning the user's idle time (see IdleWatch, which uses one at a time). A source
// reports through the handlers it was made with: idle once, then active once input comes.
class IdleSource {
 public:
  virtual ~IdleSource() = default;
  // 0 stops watching and forgets an idle report without telling the return.
  virtual void set_threshold(std::chrono::milliseconds threshold) = 0;
};

}  // namespace stillwander::platform
