#pragma once

#include <filesystem>

namespace stillwander::platform {

// Where the store files live: the user's configuration folder ($XDG_CONFIG_HOME, by default
// ~/.config) joined with the application identifier. It is created by the first save.
std::filesystem::path store_folder();

}  // namespace stillwander::platform
