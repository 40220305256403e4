// What a second start of the program hands to the running one: its working folder and its whole
// command line, as one UTF-8 text "cwd|arg|arg…" with one NUL at the end. The text is the one the
// Windows build sends in its window message, so both builds read each other's hand-offs alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stillwander {

// Marks a message as a hand-off; a message with another mark is answered and ignored.
inline constexpr std::uint64_t kHandoffMark = 1542;

struct Handoff {
  std::vector<std::string> args;  // program path first
  std::string cwd;

  bool operator==(const Handoff&) const = default;
};

// The data for `args` (program path first) started in `cwd`. A working folder that is not
// valid UTF-8 is sent as empty text; in an argument, invalid UTF-8 is replaced.
std::string encode_handoff_data(std::string_view cwd, std::span<const std::string> args);

// Reads `data` up to its first NUL, replaces invalid UTF-8 and splits at every "|": the first
// piece is the working folder, the others are the arguments (none when there is no "|").
Handoff decode_handoff_data(std::string_view data);

}  // namespace stillwander
