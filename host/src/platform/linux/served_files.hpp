#pragma once

#include <glib.h>

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_catalog.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace stillwander::platform {

// The embedded files as the scheme hands them out. Each file is decompressed once; every
// response for it then reads the same bytes.
//
// The first page load waits about a tenth of a second for its web process to start, and this
// process has nothing else to do meanwhile. So the files are decompressed then, one per idle
// turn of the main loop, and the page's first requests (the largest is its script) are answered
// without any work. A request for a file not reached yet simply decompresses it on the spot.
class ServedFiles {
 public:
  struct File {
    GBytesPtr body;
    std::string media_type;
  };

  // `catalog` must outlive this object.
  explicit ServedFiles(const AssetCatalog& catalog);
  ~ServedFiles();
  ServedFiles(const ServedFiles&) = delete;
  ServedFiles& operator=(const ServedFiles&) = delete;

  // The file that answers a request path (as the catalog resolves it); the failure text says
  // why nothing is served. The file stays valid for as long as this object.
  std::expected<const File*, std::string> serve(std::string_view request_path);

 private:
  static gboolean decompress_next(gpointer self) noexcept;

  const AssetCatalog& catalog_;
  std::map<const EmbeddedFile*, File> decompressed_;
  std::vector<std::string_view> not_yet_decompressed_;
  guint idle_source_ = 0;
};

}  // namespace stillwander::platform
