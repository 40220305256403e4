#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace stillwander {

// Makes `folder` and every missing folder above it, each readable by the user alone (0700): the
// files in them (settings, page storage) are the user's business only. Folders that exist
// already are left as they are. Fails, saying which folder and why, when one cannot be made or
// something that is not a folder is in the way.
std::expected<void, std::string> create_private_folder(const std::filesystem::path& folder);

// As create_private_folder, and then `folder` itself is made the user's alone even when it
// existed already: the user's own folder is closed to everyone else (0700) if it was open to
// them. Fails when `folder` is a link or belongs to another user: then it is not the program's to
// change, and it cannot keep other users out.
std::expected<void, std::string> create_user_only_folder(const std::filesystem::path& folder);

}  // namespace stillwander
