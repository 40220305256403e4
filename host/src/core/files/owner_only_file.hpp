#pragma once

#include <expected>
#include <filesystem>
#include <system_error>

namespace stillwander {

// Makes the file at `file` readable and writable by its owner alone (0600 on POSIX), creating
// it empty when it is missing; what it holds stays as it is. A symbolic link at `file` is not
// followed: it fails, and neither the link nor what it points to changes.
std::expected<void, std::error_code> make_owner_only_file(const std::filesystem::path& file);

}  // namespace stillwander
