#include "platform/linux/glib/glib_main_thread.hpp"

#include <glib.h>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {
namespace {

gboolean run_once(gpointer work) noexcept {
  guarded("posted work", [&] { (*static_cast<MainThread::Work*>(work))(); });
  return G_SOURCE_REMOVE;
}

// The source owns its work and frees it on the main thread once it has run. Work posted after
// the loop has ended for good is never run, and never freed either: the process is ending.
void free_work(gpointer work) noexcept { delete static_cast<MainThread::Work*>(work); }

}  // namespace

void GLibMainThread::post(Work work) {
  // g_idle_add_full attaches to the default context under its lock and wakes the loop.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_once, new Work(std::move(work)), free_work);
}

}  // namespace stillwander::platform
