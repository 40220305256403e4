#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/threading/main_thread.hpp"
#include "core/threading/worker.hpp"

namespace stillwander {

// Runs `job` on `worker`, then `done` with its result on the main thread, while the owner of
// `liveness` still exists by then. Called on the main thread (so the liveness check is never
// wrapped after the owner's end); `worker` and `main_thread` must outlive the job.
template <typename Result>
void run_off_the_loop(Worker& worker, MainThread& main_thread, const Liveness& liveness, std::function<Result()> job,
                      std::function<void(Result&)> done) {
  auto result = std::make_shared<std::optional<Result>>();
  auto finish = liveness.guard([result, done = std::move(done)] { done(**result); });
  worker.enqueue([&main_thread, result, job = std::move(job), finish = std::move(finish)]() mutable {
    result->emplace(job());
    main_thread.post(std::move(finish));
  });
}

}  // namespace stillwander
