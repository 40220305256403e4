// Unix stream sockets between two starts of the program, with every wait bounded.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/posix/file_descriptor.hpp"

namespace stillwander::platform {

// A non-blocking socket listening at `path`, which must not exist.
std::expected<FileDescriptor, std::string> listen_at(const std::filesystem::path& path);

enum class Connect { connected, nobody_listens };
// Connects without waiting: nobody_listens when there is no socket at `path` or no process
// behind it, or its queue is full.
std::expected<Connect, std::string> connect_to(const std::filesystem::path& path, FileDescriptor& connection);

// The user id of the process at the other end.
std::expected<uid_t, std::string> peer_uid(int connection);

using Clock = std::chrono::steady_clock;

// Sends all of `bytes` by `deadline`; false when the peer went away or time ran out.
bool send_all(int connection, std::string_view bytes, Clock::time_point deadline);
// Receives exactly `size` bytes by `deadline`; fewer when the peer closed or time ran out.
std::string receive_exactly(int connection, std::size_t size, Clock::time_point deadline);

}  // namespace stillwander::platform
