/*
 * Runs queued jobs on a fixed set of threads, which sleep on one condition variable until a job
 * arrives or the destructor stops them.
 */
#include "core/threading/worker.hpp"

#include <exception>
#include <string>
#include <utility>

#include "core/log/log.hpp"

namespace stillwander {

Worker::Worker(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

Worker::~Worker() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex, so a thread between testing the condition and falling asleep cannot
    // miss the wake-up.
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void Worker::enqueue(Job job) {
  {
    const std::lock_guard lock(mutex_);
    // A job that arrives during shutdown is dropped silently.
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Worker::run() {
  for (;;) {
    // Declared outside the locked block, so the job runs with the mutex free.
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // A job reports its own failures; one that throws anyway must not end the process.
    try {
      job();
    } catch (const std::exception& error) {
      log_line(std::string("Stillwander: a background job failed: ") + error.what());
    } catch (...) {
      log_line("Stillwander: a background job failed");
    }
  }
}

}  // namespace stillwander
