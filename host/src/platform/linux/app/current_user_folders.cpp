#include "platform/linux/app/current_user_folders.hpp"

#include <glib.h>

namespace stillwander::platform {

UserFolders current_user_folders() {
  const auto environment = [](std::string_view name) -> std::optional<std::string> {
    const char* value = g_getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  // GLib's home folder: $HOME when it is set, else the password database's entry.
  return resolve_user_folders(environment, g_get_home_dir());
}

}  // namespace stillwander::platform
