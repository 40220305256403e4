/*
 * Sends each line to stderr or, while a capture is open, to a shared list; one mutex guards both
 * the choice and the list, so lines from several threads keep their order.
 */
#include "test_log.hpp"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/log/log.hpp"

namespace stillwander {

namespace {

std::mutex log_mutex;
std::optional<std::vector<std::string>> captured;  // while a LogCapture lives

}  // namespace

void log_line(std::string_view line) {
  const std::lock_guard lock(log_mutex);
  if (captured)
    captured->emplace_back(line);
  else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

namespace testing {

LogCapture::LogCapture() {
  const std::lock_guard lock(log_mutex);
  // Starts an empty list, dropping one already there, so captures do not nest.
  captured.emplace();
}

LogCapture::~LogCapture() {
  const std::lock_guard lock(log_mutex);
  captured.reset();
}

std::vector<std::string> LogCapture::lines() const {
  const std::lock_guard lock(log_mutex);
  return *captured;
}

}  // namespace testing
}  // namespace stillwander
