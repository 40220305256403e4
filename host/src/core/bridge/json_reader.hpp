#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "core/bridge/json.hpp"

namespace stillwander {

// Deeper than any value this program exchanges or stores, and shallow enough that everything
// that walks a value recursively (copying, comparing, writing it out) stays far from the end
// of the stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Reads text from outside the process (a bridge message, a store file) as one whole JSON value.
// The failure says why it is not one, with the line and column where known: text that is not
// JSON, a NUL byte anywhere (the parser would take it for the end of the text), a number
// beyond the range of a double, or nesting deeper than kMaxJsonDepth, which is found by a scan
// without recursion before any value is built.
std::expected<Json, std::string> read_json(std::string_view text);

}  // namespace stillwander
