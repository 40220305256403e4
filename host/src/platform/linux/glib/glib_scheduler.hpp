#pragma once

#include "core/threading/scheduler.hpp"

namespace stillwander::platform {

// Tasks as GLib timeouts on the default main context, i.e. on the GTK event loop.
class GLibScheduler final : public Scheduler {
 public:
  [[nodiscard]] std::unique_ptr<Pending> schedule(std::chrono::milliseconds delay, Task task) override;
};

}  // namespace stillwander::platform
