#include <cstdio>

#include "core/log/log.hpp"

namespace stillwander {

// Standard error: where a desktop session's launcher, the journal or a terminal collects it.
void log_line(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

}  // namespace stillwander
