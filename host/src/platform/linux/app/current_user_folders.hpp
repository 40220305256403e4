#pragma once

#include "core/folders/user_folders.hpp"

namespace stillwander::platform {

// The folders of the user this process runs as, from its environment and home folder.
UserFolders current_user_folders();

}  // namespace stillwander::platform
