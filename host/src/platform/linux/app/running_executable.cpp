/*
 * Finds the executable's path by reading a single symbolic link, and hands a failed read back as
 * error text instead of throwing.
 */
#include "platform/linux/app/running_executable.hpp"

#include <system_error>

namespace stillwander::platform {

std::expected<std::filesystem::path, std::string> running_executable(const std::filesystem::path& link) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink(link, error);
  if (error) return std::unexpected("could not determine the executable's path: " + error.message());
  return path;
}

}  // namespace stillwander::platform
