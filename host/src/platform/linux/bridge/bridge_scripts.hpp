#pragma once

#include "core/bridge/page_scripts.hpp"

namespace stillwander::platform {

// The script world in which the bridge's message handler exists. Neither the page's own
// scripts nor any frame can reach a handler in it; only the relay below can.
inline constexpr const char* kBridgeWorld = "stillwander-bridge";
inline constexpr const char* kBridgeHandler = "stillwander";

// Adds the bridge's two start-up scripts: the host-present flag in the page's world, and in the
// bridge world the relay between the page's "stillwander:invoke"/"stillwander:reply" events and
// the message handler.
void add_bridge_scripts(PageScripts& scripts);

}  // namespace stillwander::platform
