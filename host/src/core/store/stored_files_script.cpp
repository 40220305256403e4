#include "core/store/stored_files_script.hpp"

#include <system_error>

#include "core/bridge/json.hpp"
#include "core/store/store_file.hpp"
#include "core/text/path_text.hpp"

namespace stillwander {

std::string stored_files_script(const std::filesystem::path& folder, std::span<const std::string_view> names,
                                std::size_t max_file_bytes) {
  Json files = Json::object();
  for (const std::string_view name : names) {
    const std::filesystem::path path = folder / path_from_utf8(name);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > max_file_bytes) continue;
    StoreFileReading reading = read_store_file(path);
    if (reading.damage) continue;
    files[std::string(name)] = std::move(reading.cache);
  }
  // The members go in as the text of a JSON string, which JSON.parse reads back exactly: no
  // stored text can end the literal early or be taken for code.
  const Json text = files.dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
  return "window.__STILLWANDER_STORED__ = JSON.parse(" + text.dump(-1, ' ', true) + ");";
}

}  // namespace stillwander
