#include "core/text/utf8.hpp"

#include <cstddef>

namespace stillwander {

namespace {

// Length of the well-formed sequence at the start of `text`, or 0 when it is ill-formed; then
// `subpart` is the length of its longest prefix that could still have been well-formed (at least 1).
std::size_t well_formed_length(std::string_view text, std::size_t& subpart) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  subpart = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0;  // no overlong forms
    else if (lead == 0xED)
      high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    else if (lead == 0xF4)
      high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return 0;
    const unsigned char next = byte(i);
    const bool fits = i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
    if (!fits) return 0;
    subpart = i + 1;
  }
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  std::size_t subpart = 0;
  while (!text.empty()) {
    const std::size_t length = well_formed_length(text, subpart);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string with_invalid_utf8_replaced(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t subpart = 0;
  while (!text.empty()) {
    if (const std::size_t length = well_formed_length(text, subpart)) {
      result.append(text.substr(0, length));
      text.remove_prefix(length);
    } else {
      result.append("\xEF\xBF\xBD");
      text.remove_prefix(subpart);
    }
  }
  return result;
}

}  // namespace stillwander
