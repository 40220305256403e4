#include "core/store/store_file.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace stillwander {

namespace {

// Only a regular file is read: a folder fails in the middle of the read, and a FIFO would
// block the event loop until somebody writes to it.
std::optional<std::string> regular_file_text(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
  } catch (const std::exception&) {
    return std::nullopt;  // the stream buffer throws on read errors whatever the stream's mask
  }
}

}  // namespace

Json read_store_file(const std::filesystem::path& path) {
  const auto text = regular_file_text(path);
  if (!text) return Json::object();
  Json content = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  return content.is_object() ? content : Json::object();
}

std::string serialize_store(const Json& cache) {
  return cache.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace stillwander
