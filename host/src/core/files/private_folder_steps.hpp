// The steps of private_folder.cpp that each platform does in its own way
// (posix/private_folder_posix.cpp).
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace stillwander {

// Makes the one folder `folder`, whose parent exists, readable by the user alone. A folder that
// is there already is no failure; anything else in its place fails as "not a directory".
std::expected<void, std::error_code> make_private_folder_level(const std::filesystem::path& folder);

// Makes the folder `folder`, which exists, closed to everyone but the user, checking and changing
// the same folder throughout. Fails, saying why, when `folder` is a link or belongs to another
// user.
std::expected<void, std::string> close_folder_to_others(const std::filesystem::path& folder);

}  // namespace stillwander
