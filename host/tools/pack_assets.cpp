// stillwander-pack-assets <dist dir> <icon 32x32.png> <out.cpp>
//
// Compiles the UI build into the executable: every file under the dist folder, Brotli-compressed
// at the highest quality and keyed by its path ("/index.html", "/assets/..."), plus the default
// window icon as 32 x 32 RGBA. The output file is rewritten only when its content changes, so a
// UI rebuild that produces the same files recompiles nothing.

#include <brotli/encode.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/glib/glib_ptr.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kIconSide = 32;
constexpr std::size_t kIconRowBytes = kIconSide * 4;
constexpr std::size_t kBytesPerLine = 24;

struct PackedFile {
  std::string key;  // "/index.html"
  std::vector<std::uint8_t> brotli;
  std::size_t size;
};

template <typename T>
using Result = std::expected<T, std::string>;

using stillwander::platform::GErrorPtr;
using stillwander::platform::out_ptr;
using Pixbuf = stillwander::platform::GObjectRef<GdkPixbuf>;

Result<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot open " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::unexpected("cannot read " + path.string());
  return std::move(content).str();
}

Result<std::vector<std::uint8_t>> compress(const std::string& content, const fs::path& path) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(content.size()));
  if (out.empty()) return std::unexpected(path.string() + " is too large to compress");
  std::size_t out_size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                             reinterpret_cast<const std::uint8_t*>(content.data()), &out_size, out.data())) {
    return std::unexpected("Brotli compression of " + path.string() + " failed");
  }
  out.resize(out_size);
  return out;
}

Result<std::vector<PackedFile>> pack_dist(const fs::path& dist) {
  std::error_code error;
  if (!fs::is_directory(dist, error)) return std::unexpected(dist.string() + " is not a folder");
  std::vector<PackedFile> files;
  fs::recursive_directory_iterator walk(dist, error);
  if (error) return std::unexpected("cannot list " + dist.string() + ": " + error.message());
  for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    if (error) return std::unexpected("cannot list " + dist.string() + ": " + error.message());
    if (!walk->is_regular_file(error)) continue;
    auto content = read_file(walk->path());
    if (!content) return std::unexpected(content.error());
    auto brotli = compress(*content, walk->path());
    if (!brotli) return std::unexpected(brotli.error());
    files.push_back(
        {"/" + walk->path().lexically_relative(dist).generic_string(), std::move(*brotli), content->size()});
  }
  if (error) return std::unexpected("cannot list " + dist.string() + ": " + error.message());
  std::ranges::sort(files, {}, &PackedFile::key);  // the same dist always gives the same source
  if (std::ranges::find(files, "/index.html", &PackedFile::key) == files.end()) {
    return std::unexpected(dist.string() + " holds no index.html");
  }
  return files;
}

Result<std::vector<std::uint8_t>> load_icon(const fs::path& path) {
  GErrorPtr error;
  const auto loaded = Pixbuf::adopt(gdk_pixbuf_new_from_file(path.c_str(), out_ptr(error)));
  if (!loaded) return std::unexpected("cannot load the icon " + path.string() + ": " + error->message);
  // Adds an opaque alpha channel to RGB images; a new reference either way.
  const auto icon = Pixbuf::adopt(gdk_pixbuf_add_alpha(loaded.get(), FALSE, 0, 0, 0));
  if (!icon) return std::unexpected("cannot convert the icon " + path.string() + " to RGBA");
  const int width = gdk_pixbuf_get_width(icon.get());
  const int height = gdk_pixbuf_get_height(icon.get());
  if (width != kIconSide || height != kIconSide) {
    return std::unexpected("the icon " + path.string() + " is " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels, not 32 x 32");
  }
  if (gdk_pixbuf_get_bits_per_sample(icon.get()) != 8 || gdk_pixbuf_get_n_channels(icon.get()) != 4) {
    return std::unexpected("the icon " + path.string() + " is not 8-bit RGBA");
  }
  const auto* pixels = gdk_pixbuf_read_pixels(icon.get());
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(icon.get()));
  std::vector<std::uint8_t> rgba;
  rgba.reserve(kIconRowBytes * kIconSide);
  for (std::size_t row = 0; row < kIconSide; ++row) {
    rgba.insert(rgba.end(), pixels + row * stride, pixels + row * stride + kIconRowBytes);
  }
  return rgba;
}

void write_bytes(std::ostream& out, std::string_view name, const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out << "constexpr std::uint8_t " << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % kBytesPerLine == 0 ? "\n    " : " ") << "0x" << kHex[bytes[i] >> 4] << kHex[bytes[i] & 0xF] << ',';
  }
  out << "\n};\n";
}

// A C++ string literal for any file name: printable ASCII as is, everything else as octal
// escapes (never more than three digits, so the next character can't extend one).
std::string string_literal(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      literal += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    }
  }
  return literal + "\"";
}

std::string generate(const std::vector<PackedFile>& files, const std::vector<std::uint8_t>& icon) {
  std::ostringstream out;
  out << "// Generated by stillwander-pack-assets from the UI build. Do not edit.\n"
         "#include <cstdint>\n\n"
         "#include \"core/assets/embedded_files.hpp\"\n\n"
         "namespace stillwander {\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "// " << string_literal(files[i].key) << ", " << files[i].size << " bytes\n";
    write_bytes(out, "kFile" + std::to_string(i), files[i].brotli);
    out << '\n';
  }
  write_bytes(out, "kDefaultIcon", icon);
  out << "\nconstexpr EmbeddedFile kFiles[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "    {" << string_literal(files[i].key) << ", kFile" << i << ", " << files[i].size << "},\n";
  }
  out << "};\n\n}  // namespace\n\n"
         "std::span<const EmbeddedFile> embedded_files() { return kFiles; }\n\n"
         "RgbaImage embedded_default_icon() { return {"
      << kIconSide << ", " << kIconSide << ", kDefaultIcon}; }\n\n}  // namespace stillwander\n";
  return std::move(out).str();
}

Result<bool> write_if_changed(const fs::path& path, const std::string& content) {
  if (auto current = read_file(path); current && *current == content) return false;
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  if (error) return std::unexpected("cannot create " + path.parent_path().string() + ": " + error.message());
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) return std::unexpected("cannot write " + temporary.string());
  }
  fs::rename(temporary, path, error);
  if (error) return std::unexpected("cannot replace " + path.string() + ": " + error.message());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: stillwander-pack-assets <dist dir> <icon 32x32.png> <out.cpp>\n";
    return 2;
  }
  const auto files = pack_dist(argv[1]);
  if (!files) {
    std::cerr << "stillwander-pack-assets: " << files.error() << '\n';
    return 1;
  }
  const auto icon = load_icon(argv[2]);
  if (!icon) {
    std::cerr << "stillwander-pack-assets: " << icon.error() << '\n';
    return 1;
  }
  const auto written = write_if_changed(argv[3], generate(*files, *icon));
  if (!written) {
    std::cerr << "stillwander-pack-assets: " << written.error() << '\n';
    return 1;
  }
  return 0;
}
