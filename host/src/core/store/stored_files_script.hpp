#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace stillwander {

// The page's first view depends on a few store files (the settings, whether the first run is
// done). Asking for each over the bridge costs two round trips before anything real can be
// drawn; instead, the host hands their members to the first page with its start-up scripts.
//
// A script for the page's own world that sets window.__STILLWANDER_STORED__ to an object with a
// member per file of `names` in `folder`: the file's members, or {} when there is no such file
// (which is what loading it would hold). A file that cannot be read, is damaged or is larger
// than `max_file_bytes` is left out, and the page reads it the usual way, with the usual errors.
std::string stored_files_script(const std::filesystem::path& folder, std::span<const std::string_view> names,
                                std::size_t max_file_bytes = 64 * 1024);

}  // namespace stillwander
