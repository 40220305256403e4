#pragma once

#include <glib.h>

#include <exception>
#include <utility>

namespace stillwander::platform {

// Runs the body of a GTK/GLib callback. No exception may unwind through C frames, so a failure
// is logged with the callback's name and the callback answers `fallback` instead.
template <typename Result, typename Body>
Result guarded(const char* callback_name, Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    g_warning("%s failed: %s", callback_name, error.what());
  } catch (...) {
    g_warning("%s failed with an unknown exception", callback_name);
  }
  return fallback;
}

template <typename Body>
void guarded(const char* callback_name, Body&& body) noexcept {
  guarded(callback_name, 0, [&] {
    std::forward<Body>(body)();
    return 0;
  });
}

}  // namespace stillwander::platform
