#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace stillwander {

// The user's folders as the XDG base-directory rules name them. Each is the user's folder, not
// ours: the program keeps its files in own_folder(...) of it.
struct UserFolders {
  std::filesystem::path config;     // $XDG_CONFIG_HOME, else ~/.config
  std::filesystem::path data;       // $XDG_DATA_HOME, else ~/.local/share
  std::filesystem::path cache;      // $XDG_CACHE_HOME, else ~/.cache
  std::filesystem::path runtime;    // $XDG_RUNTIME_DIR, else <cache>/runtime (made private, 0700)
  std::filesystem::path autostart;  // <config>/autostart: the login-start entries
};

// Reads one environment variable; nullopt when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// A variable that is unset, empty or a relative path counts as unset, as the rules say.
UserFolders resolve_user_folders(const EnvironmentLookup& environment, const std::filesystem::path& home);

// This program's folder inside one of the user's: <folder>/com.stillwander.app.
std::filesystem::path own_folder(const std::filesystem::path& user_folder);

}  // namespace stillwander
