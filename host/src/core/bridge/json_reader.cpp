#include "core/bridge/json_reader.hpp"

#include <optional>

namespace stillwander {

namespace {

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 0;  // of the last byte read, as the parser counts
};

std::string at(const TextPosition& position) {
  return "at line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
}

// Brackets inside strings don't count; a string that never ends is left for the parser to
// report. Each byte is looked at once, so a huge message costs no more than reading it.
std::optional<std::string> structure_problem(std::string_view text) {
  TextPosition position;
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    ++position.column;
    if (c == '\0') return "not JSON: a NUL byte " + at(position);
    if (c == '\n') {
      ++position.line;
      position.column = 0;
    }
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels " + at(position);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// nlohmann's texts start with an id ("[json.exception.parse_error.101] "); the rest is the
// useful part.
std::string without_exception_id(std::string_view what) {
  if (what.starts_with('[')) {
    if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return std::string(what);
}

}  // namespace

std::expected<Json, std::string> read_json(std::string_view text) {
  if (auto problem = structure_problem(text)) return std::unexpected(std::move(*problem));
  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    // parse_error for bad syntax, out_of_range for a number like 1e400.
    return std::unexpected("not JSON: " + without_exception_id(error.what()));
  }
}

}  // namespace stillwander
