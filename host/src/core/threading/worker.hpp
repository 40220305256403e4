#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace stillwander {

// One thread that runs queued jobs in order, for work that blocks (a download) and so must stay
// off the event loop. Results go back with MainThread::post. Going away, it lets the running job
// finish, drops the jobs not yet started and joins the thread.
class Worker {
 public:
  using Job = std::function<void()>;

  Worker();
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
  std::thread thread_;  // last: started once the queue exists
};

}  // namespace stillwander
