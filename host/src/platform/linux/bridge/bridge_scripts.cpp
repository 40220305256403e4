/*
 * Copies two script texts into owned strings and tags each with the world it is to run in.
 */
#include "platform/linux/bridge/bridge_scripts.hpp"

#include <string>

#include "page_scripts/page_scripts.hpp"

namespace stillwander::platform {

void add_bridge_scripts(PageScripts& scripts) {
  scripts.add({std::string(page_scripts::host_flag_js), PageScript::World::page});
  scripts.add({std::string(page_scripts::bridge_relay_js), PageScript::World::bridge});
}

}  // namespace stillwander::platform
