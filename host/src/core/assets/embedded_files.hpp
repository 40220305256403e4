#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace stillwander {

// One UI file compiled into the executable, Brotli-compressed at build time.
struct EmbeddedFile {
  std::string_view path;  // "/index.html", "/assets/index-<hash>.js", ...
  std::span<const std::uint8_t> brotli;
  std::size_t size;  // decompressed size
};

// Written by the build-time packer (host/tools/pack_assets.cpp) into the generated source.
std::span<const EmbeddedFile> embedded_files();

// The default window icon: 32 x 32 pixels, 8-bit RGBA, rows top to bottom (4,096 bytes).
struct RgbaImage {
  int width;
  int height;
  std::span<const std::uint8_t> rgba;
};
RgbaImage embedded_default_icon();

}  // namespace stillwander
