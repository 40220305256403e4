#pragma once

#include <string_view>

namespace stillwander {

// Writes one line (given without its line end) to the program's log. The platform defines
// where that is: a Windows program has no standard error.
void log_line(std::string_view line);

}  // namespace stillwander
