#pragma once

#include <string_view>

// The scripts our pages run at start, compiled in from the .js files beside this header (the
// build turns each file name into the name of its text: bridge_relay.js -> bridge_relay_js).
namespace stillwander::page_scripts {

extern const std::string_view host_flag_js;
extern const std::string_view bridge_relay_js;
extern const std::string_view notification_permission_js;

}  // namespace stillwander::page_scripts
