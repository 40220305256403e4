#include "platform/linux/window/served_files.hpp"

#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {
namespace {

// The bytes stay in their heap string, which the GBytes frees with its last reference.
GBytesPtr bytes_from(std::string body) {
  auto* owned = new std::string(std::move(body));
  return GBytesPtr(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owned));
}

}  // namespace

ServedFiles::ServedFiles(const AssetCatalog& catalog) : catalog_(catalog) {
  for (const std::string_view path : catalog.paths()) not_yet_decompressed_.insert(catalog.resolve(path));
  if (!not_yet_decompressed_.empty()) idle_source_ = SourceId(g_idle_add(decompress_next, this));
}

std::expected<ServedFiles::File, std::string> ServedFiles::serve(std::string_view request_path) {
  const EmbeddedFile* file = catalog_.resolve(request_path);
  if (auto ready = ready_.extract(file)) return std::move(ready.mapped());
  not_yet_decompressed_.erase(file);
  return decompress(request_path);
}

// The catalog resolves, decompresses and names the failure (no such file, a damaged stream).
std::expected<ServedFiles::File, std::string> ServedFiles::decompress(std::string_view request_path) const {
  auto served = catalog_.serve(request_path);
  if (!served) return std::unexpected(std::move(served.error()));
  return File{bytes_from(std::move(served->body)), std::move(served->media_type)};
}

gboolean ServedFiles::decompress_next(gpointer self) noexcept {
  auto* files = static_cast<ServedFiles*>(self);
  guarded("decompressing an embedded file", [&] {
    const EmbeddedFile* file = files->not_yet_decompressed_.extract(files->not_yet_decompressed_.begin()).value();
    // A damaged file is left to fail again, with its reason, when a page asks for it.
    if (auto decompressed = files->decompress(file->path)) files->ready_.emplace(file, std::move(*decompressed));
  });
  if (!files->not_yet_decompressed_.empty()) return G_SOURCE_CONTINUE;
  files->idle_source_.ended();
  return G_SOURCE_REMOVE;
}

}  // namespace stillwander::platform
