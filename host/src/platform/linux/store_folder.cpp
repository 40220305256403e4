/*
 * Only puts the path together from GLib's configuration folder; nothing here touches the disk.
 */
#include "platform/linux/store_folder.hpp"

#include <glib.h>

#include "core/config/config.hpp"

namespace stillwander::platform {

std::filesystem::path store_folder() {
  return std::filesystem::path(g_get_user_config_dir()) / config::kIdentifier;
}

}  // namespace stillwander::platform
