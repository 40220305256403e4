#include "core/autostart/windows_run_entry.hpp"

#include <algorithm>

#include "core/text/path_text.hpp"

namespace stillwander {

namespace {

// Start-up management keeps a time stamp of the switch-off in the record's last 8 bytes.
constexpr std::size_t kStampBytes = 8;

}  // namespace

std::string launch_command(const LaunchEntry& entry) {
  const std::string path = path_to_utf8(entry.executable);
  std::string command = path.find(' ') == std::string::npos ? path : '"' + path + '"';
  for (const std::string& arg : entry.args) command += ' ' + arg;
  return command;
}

bool approves(std::optional<std::span<const std::uint8_t>> record) {
  if (!record || record->size() < kStampBytes) return true;
  return std::ranges::all_of(record->last(kStampBytes), [](std::uint8_t byte) { return byte == 0; });
}

}  // namespace stillwander
