#pragma once

#include <string>
#include <string_view>

namespace stillwander {

// `text` with each of the characters in `which` (any of & < > " ') written as its predefined
// XML entity; every other byte unchanged.
std::string escape_entities(std::string_view text, std::string_view which);

}  // namespace stillwander
