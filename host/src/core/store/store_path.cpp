#include "core/store/store_path.hpp"

#include "core/bridge/json.hpp"
#include "core/text/path_text.hpp"

namespace stillwander {

namespace {

// Windows drops the dots and spaces that end a component, so one made of nothing else would
// name the folder itself or the one above it there.
bool is_plain_component(std::string_view component) {
  return component.find_first_not_of(". ") != std::string_view::npos;
}

// The same rules on every platform: "\" and drive letters ("C:") are separators on Windows, and
// ":" also names a file's alternate streams there.
bool stays_inside_folder(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find_first_of(std::string_view("\0\\:", 3)) != std::string_view::npos)
    return false;
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find('/', start);
    if (!is_plain_component(name.substr(start, end - start))) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

std::expected<std::filesystem::path, std::string> resolve_store_path(const std::filesystem::path& folder,
                                                                     std::string_view name) {
  if (!stays_inside_folder(name)) {
    // Quoted as JSON, so control characters in a hostile name show as escapes.
    const std::string quoted = Json(std::string(name)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return std::unexpected("must be a relative file name inside the store folder, without \".\" or \"..\" (" + quoted +
                           ")");
  }
  return folder / path_from_utf8(name);
}

}  // namespace stillwander
