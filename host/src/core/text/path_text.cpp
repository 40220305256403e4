#include "core/text/path_text.hpp"

namespace stillwander {

// char8_t is the one character type whose conversion std::filesystem defines as UTF-8 on every
// platform; where the native form is narrow, libstdc++ copies the bytes unchecked.
std::string path_to_utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace stillwander
