// The unit tests' own log: core's lines go to stderr, as the Linux host's do, except while a
// LogCapture lives; then they are kept for the test to read.
#pragma once

#include <string>
#include <vector>

namespace stillwander::testing {

class LogCapture {
 public:
  LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture();

  // The lines logged since the capture began, from any thread, in order.
  std::vector<std::string> lines() const;
};

}  // namespace stillwander::testing
