#pragma once

#include <string_view>

namespace stillwander {

// Writes one line of the program's log: `line` is its text without the newline. Declared here
// for all of core, defined by each platform, as where a log goes is the platform's: standard
// error on Linux, while a Windows program has none.
void log_line(std::string_view line);

}  // namespace stillwander
