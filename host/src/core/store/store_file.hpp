#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/bridge/json.hpp"

namespace stillwander {

// What reading a store file found. The cache is the file's members if the file holds one whole
// JSON object, otherwise an empty object: a file that is missing, unreadable or damaged is not
// an error here, and is left as it is until the next save replaces it.
struct StoreFileReading {
  Json cache;
  // Why a file that is there could not be read as a store (with the position where the reader
  // stopped); empty for a file that was read, and for one that is not there at all.
  std::optional<std::string> damage;
};

StoreFileReading read_store_file(const std::filesystem::path& path);

// The members a store file's text holds, or why it is not one whole JSON object.
std::expected<Json, std::string> parse_store_text(std::string_view text);

// The text of a store file: pretty-printed with two spaces per level, ": " between a name and
// its value, object members in byte order of their names (the Json object type keeps them so),
// "{}" and "[]" for empty ones, no newline after the last brace. UTF-8 is written as it is;
// invalid UTF-8 in a string becomes U+FFFD rather than failing the save.
std::string serialize_store(const Json& cache);

}  // namespace stillwander
