/*
 * Threads share one queue under `mutex_` and sleep on `wake_` until there is a job or the worker
 * is stopping.
 */
#include "core/threading/worker.hpp"

#include <cstdio>
#include <exception>
#include <utility>

namespace stillwander {

Worker::Worker(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

Worker::~Worker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  // Every sleeping thread must see the stop, or its join below would wait forever.
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void Worker::enqueue(Job job) {
  {
    const std::lock_guard lock(mutex_);
    // A job that is still running may queue another during shutdown; it is dropped.
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Worker::run() {
  for (;;) {
    // Declared inside the loop so that a finished job's captures are released before the thread
    // waits again.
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
      std::fprintf(stderr, "Stillwander: a background job failed: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "Stillwander: a background job failed\n");
    }
  }
}

}  // namespace stillwander
