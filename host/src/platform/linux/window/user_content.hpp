#pragma once

#include <webkit2/webkit2.h>

#include "core/bridge/page_scripts.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// A content manager for one web view that runs `scripts` at document start, in the top frame of
// our own pages only (the embedded origin, or the dev server in a development build).
GObjectRef<WebKitUserContentManager> user_content_with(const PageScripts& scripts);

}  // namespace stillwander::platform
