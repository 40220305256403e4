#include "core/store/store_file.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/bridge/json_reader.hpp"

namespace stillwander {

namespace {

namespace fs = std::filesystem;

// Only a regular file is read: a folder fails in the middle of the read, and a FIFO would
// block the event loop until somebody writes to it. Nothing (no file or no regular file) is
// not a failure.
std::expected<std::optional<std::string>, std::string> regular_file_text(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected("could not open it");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::unexpected("could not read it");
    return text;
  } catch (const std::exception&) {
    return std::unexpected("could not read it");  // the stream buffer throws on read errors whatever the stream's mask
  }
}

}  // namespace

StoreFileReading read_store_file(const fs::path& path) {
  const auto text = regular_file_text(path);
  if (!text) return {Json::object(), text.error()};
  if (!*text) return {Json::object(), std::nullopt};
  auto content = parse_store_text(**text);
  if (!content) return {Json::object(), std::move(content.error())};
  return {std::move(*content), std::nullopt};
}

std::expected<Json, std::string> parse_store_text(std::string_view text) {
  auto content = read_json(text);
  if (!content) return content;
  if (!content->is_object()) return std::unexpected("not a JSON object");
  return content;
}

std::string serialize_store(const Json& cache) {
  return cache.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace stillwander
