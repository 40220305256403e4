#pragma once

#include <webkit2/webkit2.h>

#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/window/web_engine.hpp"

namespace stillwander::platform {

// A web view on the engine's context with the settings every window of ours runs with.
GObjectRef<WebKitWebView> create_web_view(const WebEngine& engine, WebKitUserContentManager* content);

}  // namespace stillwander::platform
