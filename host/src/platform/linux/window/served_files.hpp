#pragma once

#include <glib.h>

#include <expected>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/assets/asset_catalog.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// The embedded files as the scheme hands them out, decompressed.
//
// The first page load waits well over a tenth of a second for its web process to start, and
// this process has nothing else to do meanwhile. So the files are decompressed then, one per
// idle turn of the main loop, and held until they are asked for: the page's first requests (the
// largest is its script) are answered without any work. A file is let go once it has been
// served, as before; keeping every file decompressed for a later request (a reload) would cost
// memory for the whole run. A request for a file not reached yet decompresses it on the spot.
class ServedFiles {
 public:
  struct File {
    GBytesPtr body;
    std::string media_type;
  };

  // `catalog` must outlive this object.
  explicit ServedFiles(const AssetCatalog& catalog);
  ServedFiles(const ServedFiles&) = delete;
  ServedFiles& operator=(const ServedFiles&) = delete;

  // The file that answers a request path (as the catalog resolves it); the failure text says
  // why nothing is served.
  std::expected<File, std::string> serve(std::string_view request_path);

 private:
  std::expected<File, std::string> decompress(std::string_view request_path) const;
  static gboolean decompress_next(gpointer self) noexcept;

  const AssetCatalog& catalog_;
  std::set<const EmbeddedFile*> not_yet_decompressed_;
  std::map<const EmbeddedFile*, File> ready_;
  SourceId idle_source_;
};

}  // namespace stillwander::platform
