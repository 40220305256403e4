#include "core/folders/user_folders.hpp"

#include "core/config/config.hpp"
#include "core/text/path_text.hpp"

namespace stillwander {
namespace fs = std::filesystem;

UserFolders resolve_user_folders(const EnvironmentLookup& environment, const fs::path& home) {
  const auto folder = [&environment](std::string_view variable, const fs::path& fallback) {
    const auto value = environment(variable);
    if (!value || value->empty()) return fallback;
    const fs::path path = path_from_utf8(*value);
    return path.is_absolute() ? path : fallback;
  };
  UserFolders folders;
  folders.config = folder("XDG_CONFIG_HOME", home / ".config");
  folders.data = folder("XDG_DATA_HOME", home / ".local" / "share");
  folders.cache = folder("XDG_CACHE_HOME", home / ".cache");
  // Without a runtime folder from the session, one of the user's own stands in; whoever makes it
  // makes it private.
  folders.runtime = folder("XDG_RUNTIME_DIR", folders.cache / "runtime");
  folders.autostart = folders.config / "autostart";
  return folders;
}

fs::path own_folder(const fs::path& user_folder) { return user_folder / config::kIdentifier; }

}  // namespace stillwander
