#include <cstdio>
#include <string>

#include "core/log/log.hpp"

namespace stillwander {

// One write of the whole line, so that lines logged by several threads at once stay whole.
void log_line(std::string_view line) {
  const std::string text = std::string(line) + '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace stillwander
