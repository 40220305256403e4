#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace stillwander {

// The path of the store file `name` (UTF-8) in the store folder. The name comes from the page,
// and it decides which file the host writes, so only relative names that stay inside the folder
// on every platform are taken: components separated by "/", none of them empty or made of dots
// and spaces alone ("." and ".." among them), and no NUL byte, "\" or ":". The UI passes plain
// file names ("settings.json"). The failure is the problem with the name, worded to follow
// "argument `path` ".
std::expected<std::filesystem::path, std::string> resolve_store_path(const std::filesystem::path& folder,
                                                                     std::string_view name);

}  // namespace stillwander
