#pragma once

#include <filesystem>
#include <string>

#include "core/bridge/json.hpp"

namespace stillwander {

// The content of a store file as a cache: its members if the file can be read and holds a JSON
// object, otherwise an empty object. A file that is missing, unreadable or not an object is
// not an error here; it is left as it is until the next save replaces it.
Json read_store_file(const std::filesystem::path& path);

// The text of a store file: pretty-printed with two spaces per level, ": " between a name and
// its value, object members in byte order of their names (the Json object type keeps them so),
// "{}" and "[]" for empty ones, no newline after the last brace. UTF-8 is written as it is;
// invalid UTF-8 in a string becomes U+FFFD rather than failing the save.
std::string serialize_store(const Json& cache);

}  // namespace stillwander
