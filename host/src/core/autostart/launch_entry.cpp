/*
 * Builds the sign-in entry from the configured product name, the given path and fixed arguments.
 */
#include "core/autostart/launch_entry.hpp"

#include <utility>

#include "core/config/config.hpp"

namespace stillwander {

LaunchEntry login_launch_entry(std::filesystem::path executable) {
  return {std::string(config::kProductName), std::move(executable), {"--flag1", "--flag2"}};
}

}  // namespace stillwander
