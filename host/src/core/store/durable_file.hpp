#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace stillwander {

// Replaces the content of the file at `path` so that a crash or power loss at any moment leaves
// either the old content or the new one, never a truncated mix: the bytes go to a new temporary
// file beside it, which is flushed to disk and then renamed over the file; the folder is
// flushed too, so the rename itself survives. Missing folders are created, private to the user
// (0700). On a failure the temporary file is removed and the old file is untouched; the error
// names what failed.
//
// An existing file keeps its permission bits; a new one is readable by its owner only. A path
// that is a symbolic link stays a link: the file it points to gets the new content.
std::expected<void, std::string> replace_file_durably(const std::filesystem::path& path, std::string_view content);

}  // namespace stillwander
