#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace stillwander {

// The thread that runs the event loop: bridge calls, windows and timers all live on it, so
// anything they own is touched there only. Another thread (a download, a D-Bus reply) hands its
// result over with `post`; the work runs on the main thread on a later turn of the loop.
class MainThread {
 public:
  using Work = std::function<void()>;

  virtual ~MainThread() = default;

  // Callable from any thread. Work posted from one thread runs in the order it was posted.
  virtual void post(Work work) = 0;
  virtual bool is_current() const = 0;

  // At once on the main thread, else posted.
  void run_or_post(Work work) {
    if (is_current())
      work();
    else
      post(std::move(work));
  }

  // Work for an object shared by pointer: it runs only if the object still exists by its turn,
  // and holds it meanwhile, so the object cannot go halfway through.
  template <typename T, typename Body>
  void post_to(std::weak_ptr<T> target, Body body) {
    post([target = std::move(target), body = std::move(body)] {
      if (const auto alive = target.lock()) body(*alive);
    });
  }
};

// How long an object that lives on the main thread exists, for work posted on its behalf:
// work wrapped by `guard` is dropped, never run, once the object is gone. The object is made and
// destroyed on the main thread and guarded work runs there too, so the check cannot race with
// the end; wrapping is safe from any thread while the object exists.
class Liveness {
 public:
  Liveness() = default;
  Liveness(const Liveness&) = delete;
  Liveness& operator=(const Liveness&) = delete;

  MainThread::Work guard(MainThread::Work work) const {
    return [alive = std::weak_ptr<const char>(token_), work = std::move(work)] {
      if (!alive.expired()) work();
    };
  }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>();
};

}  // namespace stillwander
