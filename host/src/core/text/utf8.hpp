#pragma once

#include <string>
#include <string_view>

namespace stillwander {

bool is_valid_utf8(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD, one replacement per maximal
// subpart (the way browsers and most decoders do it), so "\xE2\x82" gives one and "\xFF\xFF" two.
std::string with_invalid_utf8_replaced(std::string_view text);

}  // namespace stillwander
