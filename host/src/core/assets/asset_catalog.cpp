#include "core/assets/asset_catalog.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace stillwander {

namespace {

constexpr std::string_view kSkeleton = "/index.html";

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// A "%" not followed by two hex digits makes the path malformed: no file answers it (the
// request fails rather than guessing what was meant).
std::optional<std::string> percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (text.size() - i < 3) return std::nullopt;
    const auto high = hex_value(text[i + 1]);
    const auto low = hex_value(text[i + 2]);
    if (!high || !low) return std::nullopt;
    decoded += static_cast<char>(*high * 16 + *low);
    i += 2;
  }
  return decoded;
}

std::string lower_extension(std::string_view path) {
  const auto name = path.substr(path.rfind('/') + 1);  // npos + 1 == 0: the whole path
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot + 1));
  std::ranges::transform(extension, extension.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return extension;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kMediaTypes{{
    {"html", "text/html"},       {"htm", "text/html"},
    {"js", "text/javascript"},   {"mjs", "text/javascript"},
    {"css", "text/css"},         {"json", "application/json"},
    {"map", "application/json"}, {"webmanifest", "application/manifest+json"},
    {"svg", "image/svg+xml"},    {"png", "image/png"},
    {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},        {"webp", "image/webp"},
    {"ico", "image/x-icon"},     {"woff2", "font/woff2"},
    {"woff", "font/woff"},       {"ttf", "font/ttf"},
    {"txt", "text/plain"},       {"wasm", "application/wasm"},
    {"mp3", "audio/mpeg"},       {"wav", "audio/wav"},
}};

// Text is valid UTF-8 without control characters other than whitespace.
bool looks_like_text(std::string_view content) {
  int continuation = 0;
  for (const char byte : content) {
    const auto c = static_cast<unsigned char>(byte);
    if (continuation > 0) {
      if ((c & 0xC0) != 0x80) return false;
      --continuation;
    } else if (c < 0x80) {
      const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F;
      if (control) return false;
    } else if (c >= 0xC2 && c <= 0xDF) {
      continuation = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      continuation = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      continuation = 3;
    } else {
      return false;
    }
  }
  return continuation == 0;
}

}  // namespace

AssetCatalog::AssetCatalog(std::span<const EmbeddedFile> files) {
  for (const auto& file : files) by_path_.emplace(std::string(file.path), &file);
}

std::vector<std::string_view> AssetCatalog::paths() const {
  std::vector<std::string_view> paths;
  paths.reserve(by_path_.size());
  for (const auto& [path, file] : by_path_) paths.push_back(path);
  return paths;
}

// The rules serve the page skeleton for every path without a file of its own, so a reload of a
// routed view ("/settings") lands on the page and its router restores the view. Lookup is by
// exact key only: ".." or "//" in a request means nothing beyond a missing key.
const EmbeddedFile* AssetCatalog::resolve(std::string_view request_path) const {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  auto path = percent_decode(request_path);
  if (!path) return nullptr;
  if (path->empty()) path = "index.html";
  if (!path->starts_with('/')) path->insert(0, "/");

  const std::string candidates[] = {*path, *path + ".html", *path + "/index.html", std::string(kSkeleton)};
  for (const auto& candidate : candidates) {
    if (const auto found = by_path_.find(candidate); found != by_path_.end()) return found->second;
  }
  return nullptr;
}

std::expected<AssetContent, std::string> AssetCatalog::serve(std::string_view request_path) const {
  const EmbeddedFile* file = resolve(request_path);
  if (!file) return std::unexpected("No embedded file answers " + std::string(request_path));
  auto body = decompress(*file);
  if (!body) return std::unexpected(std::move(body.error()));
  auto type = media_type(file->path, *body);
  return AssetContent{std::move(*body), std::move(type)};
}

// One byte more room than the recorded size tells a stream that is too long (it fills the
// spare byte) from a corrupt one.
std::expected<std::string, std::string> AssetCatalog::decompress(const EmbeddedFile& file) {
  std::string body(file.size + 1, '\0');
  std::size_t produced = body.size();
  const auto result = BrotliDecoderDecompress(file.brotli.size(), file.brotli.data(), &produced,
                                              reinterpret_cast<std::uint8_t*>(body.data()));
  const std::string name(file.path);
  const std::string expected = std::to_string(file.size);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) {
    if (produced > file.size) {
      return std::unexpected("Embedded file " + name + " decompresses to more than " + expected + " bytes");
    }
    return std::unexpected("Embedded file " + name + " is not a valid Brotli stream");
  }
  if (produced != file.size) {
    return std::unexpected("Embedded file " + name + " decompresses to " + std::to_string(produced) +
                           " bytes instead of " + expected);
  }
  body.resize(produced);
  return body;
}

std::string AssetCatalog::media_type(std::string_view path, std::string_view content) {
  const auto extension = lower_extension(path);
  const auto known = std::ranges::find(kMediaTypes, extension, &std::pair<std::string_view, std::string_view>::first);
  if (known != kMediaTypes.end()) return std::string(known->second);
  return looks_like_text(content) ? "text/plain" : "application/octet-stream";
}

}  // namespace stillwander
