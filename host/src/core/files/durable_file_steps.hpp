// The part of replace_file_durably that each platform does in its own way
// (posix/durable_file_posix.cpp), and the temporary file's name that all of them use.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/durable_file.hpp"

namespace stillwander {

inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::size_t kTemporaryRandomChars = 6;

// "<target>.XXXXXX.tmp": the temporary file's name, each X to become a random letter or digit.
std::filesystem::path temporary_name_template(const std::filesystem::path& target);

// Writes `content` to a new temporary file beside `target` in `folder` (which exists), flushes it
// to disk, renames it over `target` and makes the rename itself durable. With kKeepExisting the
// new file takes the permission bits of a regular file at `target`; otherwise it is the owner's
// alone. On a failure the temporary file is gone, `target` untouched, and the error names what
// failed.
std::expected<void, std::string> write_and_rename_over(const std::filesystem::path& target,
                                                       const std::filesystem::path& folder, std::string_view content,
                                                       FileMode mode);

}  // namespace stillwander
