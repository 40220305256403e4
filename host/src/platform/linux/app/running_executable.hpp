#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace stillwander::platform {

// The full path of the running executable as the kernel reports it (the link /proc/self/exe), or
// why it cannot be known. `link` is for tests.
std::expected<std::filesystem::path, std::string> running_executable(
    const std::filesystem::path& link = "/proc/self/exe");

}  // namespace stillwander::platform
