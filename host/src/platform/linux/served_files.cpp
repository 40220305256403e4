#include "platform/linux/served_files.hpp"

#include <utility>

#include "platform/linux/callback_guard.hpp"

namespace stillwander::platform {
namespace {

// The bytes stay in their heap string, which the GBytes frees with its last reference.
GBytesPtr bytes_from(std::string body) {
  auto* owned = new std::string(std::move(body));
  return GBytesPtr(g_bytes_new_with_free_func(owned->data(), owned->size(),
                                              [](gpointer data) { delete static_cast<std::string*>(data); },
                                              owned));
}

}  // namespace

ServedFiles::ServedFiles(const AssetCatalog& catalog)
    : catalog_(catalog), not_yet_decompressed_(catalog.paths()) {
  if (!not_yet_decompressed_.empty()) idle_source_ = g_idle_add(decompress_next, this);
}

ServedFiles::~ServedFiles() {
  if (idle_source_) g_source_remove(idle_source_);
}

std::expected<const ServedFiles::File*, std::string> ServedFiles::serve(std::string_view request_path) {
  const EmbeddedFile* file = catalog_.resolve(request_path);
  if (file) {
    if (const auto found = decompressed_.find(file); found != decompressed_.end()) return &found->second;
  }
  // The catalog resolves, decompresses and names the failure (no such file, a damaged stream).
  auto served = catalog_.serve(request_path);
  if (!served) return std::unexpected(std::move(served.error()));
  File decompressed{bytes_from(std::move(served->body)), std::move(served->media_type)};
  return &decompressed_.insert_or_assign(file, std::move(decompressed)).first->second;
}

gboolean ServedFiles::decompress_next(gpointer self) noexcept {
  auto* files = static_cast<ServedFiles*>(self);
  guarded("decompressing an embedded file", [&] {
    const std::string_view path = files->not_yet_decompressed_.back();
    files->not_yet_decompressed_.pop_back();
    // A damaged file fails again, with its reason, when a page asks for it.
    (void)files->serve(path);
  });
  if (!files->not_yet_decompressed_.empty()) return G_SOURCE_CONTINUE;
  files->idle_source_ = 0;
  return G_SOURCE_REMOVE;
}

}  // namespace stillwander::platform
