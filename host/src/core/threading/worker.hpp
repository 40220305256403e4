#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace stillwander {

// Threads that run queued jobs, for work that blocks (a download) and so must stay off the event
// loop. Jobs start in the order they were queued, each on the first thread that is free; with one
// thread they run one after the other. Results go back with MainThread::post. Going away, it lets
// the running jobs finish, drops the jobs not yet started and joins the threads.
class Worker {
 public:
  using Job = std::function<void()>;

  explicit Worker(std::size_t threads = 1);
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker();

  // Callable from any thread.
  void enqueue(Job job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: started once the queue exists
};

}  // namespace stillwander
