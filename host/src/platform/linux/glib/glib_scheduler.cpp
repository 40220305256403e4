#include "platform/linux/glib/glib_scheduler.hpp"

#include <glib.h>

#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

// One timeout source, destroyed with the handle. The task may drop its own handle while it
// runs (a store clears its pending save as it saves): the task is moved out first, and GLib
// keeps the source alive until the dispatch has returned.
class GLibTimeout final : public Scheduler::Pending {
 public:
  GLibTimeout(std::chrono::milliseconds delay, Scheduler::Task task)
      : task_(std::move(task)), source_(g_timeout_source_new(static_cast<guint>(delay.count()))) {
    g_source_set_callback(source_, &GLibTimeout::fire, this, nullptr);
    g_source_attach(source_, nullptr);
  }
  GLibTimeout(const GLibTimeout&) = delete;
  GLibTimeout& operator=(const GLibTimeout&) = delete;
  ~GLibTimeout() override {
    g_source_destroy(source_);
    g_source_unref(source_);
  }

 private:
  static gboolean fire(gpointer self) noexcept {
    Scheduler::Task task = std::exchange(static_cast<GLibTimeout*>(self)->task_, nullptr);
    if (task) guarded("scheduled task", [&] { task(); });
    return G_SOURCE_REMOVE;
  }

  Scheduler::Task task_;
  GSource* source_;
};

}  // namespace

std::unique_ptr<Scheduler::Pending> GLibScheduler::schedule(std::chrono::milliseconds delay, Task task) {
  return std::make_unique<GLibTimeout>(delay, std::move(task));
}

}  // namespace stillwander::platform
