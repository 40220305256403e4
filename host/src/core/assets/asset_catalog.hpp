#pragma once

#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/embedded_files.hpp"

namespace stillwander {

// What a request for an embedded file gets: its decompressed bytes and their media type.
struct AssetContent {
  std::string body;
  std::string media_type;
};

// The embedded UI files by path, with the lookup rules of the page's router in mind: a reload
// of any routed view ("/settings") gets the page skeleton.
class AssetCatalog {
 public:
  explicit AssetCatalog(std::span<const EmbeddedFile> files);

  // Whether a file is stored under exactly this key.
  bool has(std::string_view path) const { return by_path_.contains(path); }
  // The key of every stored file, in byte order.
  std::vector<std::string_view> paths() const;
  // The file that answers a request path (the URI's path, still percent-encoded), or nullptr.
  const EmbeddedFile* resolve(std::string_view request_path) const;
  // resolve + decompress + media type; the failure text says why nothing is served.
  std::expected<AssetContent, std::string> serve(std::string_view request_path) const;

  static std::expected<std::string, std::string> decompress(const EmbeddedFile& file);
  static std::string media_type(std::string_view path, std::string_view content);

 private:
  std::map<std::string, const EmbeddedFile*, std::less<>> by_path_;
};

}  // namespace stillwander
