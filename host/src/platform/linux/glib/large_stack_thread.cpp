/*
 * Runs a callable to completion on a pthread whose stack size the caller chooses, which
 * std::thread cannot do. The caller blocks until that thread ends, so the job record can live on
 * the caller's stack and refer to the callable without copying it. Errors from the pthread calls
 * come back as text, while an exception from the callable is stored in the record and rethrown on
 * the calling thread.
 */
#include "platform/linux/glib/large_stack_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace stillwander::platform {
namespace {

struct ThreadWork {
  const std::function<void()>& work;
  std::exception_ptr failure;
};

void* thread_main(void* data) noexcept {
  auto* job = static_cast<ThreadWork*>(data);
  try {
    job->work();
  } catch (...) {
    // An exception that left this noexcept function would terminate the process, so it is stored
    // for the caller.
    job->failure = std::current_exception();
  }
  return nullptr;
}

class ThreadAttributes {
 public:
  ThreadAttributes() { initialized_ = pthread_attr_init(&attributes_) == 0; }
  ~ThreadAttributes() {
    if (initialized_) pthread_attr_destroy(&attributes_);
  }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;

  pthread_attr_t* get() { return initialized_ ? &attributes_ : nullptr; }

 private:
  pthread_attr_t attributes_{};
  bool initialized_ = false;
};

std::string system_reason(int error_number) { return std::strerror(error_number); }

}  // namespace

std::expected<void, std::string> run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work) {
  ThreadAttributes attributes;
  if (!attributes.get()) return std::unexpected(system_reason(ENOMEM));
  if (int error = pthread_attr_setstacksize(attributes.get(), stack_size); error != 0)
    return std::unexpected(system_reason(error));

  ThreadWork job{work, nullptr};
  pthread_t thread;
  if (int error = pthread_create(&thread, attributes.get(), thread_main, &job); error != 0)
    return std::unexpected(system_reason(error));
  pthread_join(thread, nullptr);

  // The join orders the thread's write to failure before this read, so no lock is needed.
  if (job.failure) std::rethrow_exception(job.failure);
  return {};
}

}  // namespace stillwander::platform
