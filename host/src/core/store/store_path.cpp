/*
 * Checks a store name as text, without touching the disk, and joins it to the folder only if every
 * component passes.
 */
#include "core/store/store_path.hpp"

#include "core/bridge/json.hpp"

namespace stillwander {

namespace {

bool is_plain_component(std::string_view component) {
  return !component.empty() && component != "." && component != "..";
}

bool stays_inside_folder(std::string_view name) {
  // A leading "/" must go because joining an absolute path would discard the folder.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find('/', start);
    // For the last component `end` is npos, and substr cuts the oversized length at the end of the
    // name. "a/../b" passes "a", then fails at ".."; "a/" fails on the empty component after the
    // slash.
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
  return folder / std::string(name);
}

}  // namespace stillwander
