#pragma once

// The two registry values that start a program at a Windows sign-in: the launch command in the
// per-user Run key, and the record beside it in the key where Windows' start-up management
// notes whether the user lets the entry run.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/autostart/launch_entry.hpp"

namespace stillwander {

// The Run value: the executable path, one space, the arguments joined by single spaces. The path
// is quoted only when it holds a space; without the quotes Windows would try "C:\Program" first.
std::string launch_command(const LaunchEntry& entry);

// The approval record written on enable: 0x02 and eleven zero bytes, "switched on".
inline constexpr std::array<std::uint8_t, 12> kApprovedRecord{0x02};

// A record of start-up management: approved when there is none (nullopt), when it is shorter
// than 8 bytes, or when its last 8 bytes are all zero; anything else means switched off.
bool approves(std::optional<std::span<const std::uint8_t>> record);

}  // namespace stillwander
