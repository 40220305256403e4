// A later start of the program as the single-instance guard sees it, in the test's process: it
// runs on a thread of its own while the test's thread serves hand-offs on its main loop, as the
// first instance's event loop does.
#pragma once

#include <glib.h>

#include <atomic>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/linux/single_instance/single_instance_guard.hpp"

namespace stillwander::testing {

inline std::expected<GuardStart, std::string> start_again(const std::filesystem::path& folder,
                                                          std::string_view identifier, std::string_view data) {
  std::optional<std::expected<GuardStart, std::string>> result;
  std::atomic<bool> done = false;
  std::thread later([&] {
    result.emplace(platform::start_single_instance_guard(folder, identifier, data));
    done = true;
    g_main_context_wakeup(nullptr);
  });
  while (!done) g_main_context_iteration(nullptr, TRUE);
  later.join();
  return std::move(*result);
}

}  // namespace stillwander::testing
