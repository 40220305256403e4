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
// With kKeepExisting an existing file keeps its permission bits; a new file, and every file
// written kUserOnly, is readable by its owner only. A path that is a symbolic link stays a link:
// the file it points to gets the new content, and is created if the link dangles. The temporary
// file is never inherited by a child process.
enum class FileMode { kKeepExisting, kUserOnly };
std::expected<void, std::string> replace_file_durably(const std::filesystem::path& path, std::string_view content,
                                                      FileMode mode = FileMode::kKeepExisting);

// Removes the temporary files that replace_file_durably leaves beside `path` when the process
// is killed in the middle of a save. Only for a file that no other save is writing right now.
void remove_leftover_temporaries(const std::filesystem::path& path);

// Renames the file at `path` (through links) to "<its name>.<suffix>" in the same folder, so
// that nothing overwrites it; the next replace_file_durably writes a new file. Answers the new
// path, or what failed. An existing file of that name is never replaced.
std::expected<std::filesystem::path, std::string> move_aside(const std::filesystem::path& path,
                                                             std::string_view suffix);

// Renames `from` to `to` (no link followed), unless something is called `to` already.
std::expected<void, std::string> rename_without_replacing(const std::filesystem::path& from,
                                                          const std::filesystem::path& to);

}  // namespace stillwander
