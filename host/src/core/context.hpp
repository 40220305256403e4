#pragma once

#include <expected>
#include <span>
#include <string>

#include "core/assets/asset_catalog.hpp"
#include "core/assets/embedded_files.hpp"
#include "core/bridge/permissions.hpp"
#include "core/config/config.hpp"

namespace stillwander {

struct PackageInfo {
  std::string product_name, version, author, description, package_name;
};

// Everything compiled into the executable, gathered once at start.
struct CompiledContext {
  PermissionSet permissions;
  AssetCatalog assets;
  RgbaImage default_icon;
  PackageInfo package;
  config::UpdaterSettings updater;
};

// Fails (with the reason) when the embedded data is unusable: no page skeleton, an icon that
// isn't 32 x 32 RGBA.
std::expected<CompiledContext, std::string> build_context(std::span<const EmbeddedFile> files, RgbaImage default_icon);

}  // namespace stillwander
