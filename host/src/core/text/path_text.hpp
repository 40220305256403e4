#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace stillwander {

// A path as the UTF-8 text that logs, messages, JSON and SQLite take, and back. On POSIX these
// are the path's own bytes, whatever they are; on Windows the UTF-16 name in UTF-8, where the
// narrow conversions of std::filesystem would use the ANSI code page.
std::string path_to_utf8(const std::filesystem::path& path);
std::filesystem::path path_from_utf8(std::string_view text);

}  // namespace stillwander
