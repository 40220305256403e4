#pragma once

#include <thread>

#include "core/threading/main_thread.hpp"

namespace stillwander::platform {

// The main thread as GLib sees it: the thread that makes this object and runs the default main
// context (GTK's loop). Posted work becomes a one-shot source of default priority on that
// context: it runs on the loop's next turn, like a reply that arrived from outside.
class GLibMainThread final : public MainThread {
 public:
  GLibMainThread() = default;
  GLibMainThread(const GLibMainThread&) = delete;
  GLibMainThread& operator=(const GLibMainThread&) = delete;

  void post(Work work) override;
  bool is_current() const override { return std::this_thread::get_id() == owner_; }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace stillwander::platform
