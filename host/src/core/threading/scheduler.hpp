#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace stillwander {

// Runs a task once, after a delay, on the thread that runs the event loop (the same thread that
// dispatches bridge calls, so a task needs no locks against them). The caller keeps the handle:
// dropping it cancels a task that has not run yet, so a task never outlives its owner.
class Scheduler {
 public:
  using Task = std::function<void()>;

  class Pending {
   public:
    virtual ~Pending() = default;
  };

  virtual ~Scheduler() = default;
  [[nodiscard]] virtual std::unique_ptr<Pending> schedule(std::chrono::milliseconds delay, Task task) = 0;
};

}  // namespace stillwander
