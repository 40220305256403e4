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

}  // namespace stillwander
