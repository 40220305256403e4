/*
 * Gathers the compiled-in data into one CompiledContext, or answers why it cannot. The icon is
 * checked first, then the page skeleton; the package and updater settings are filled in only once
 * both have passed, so a caller gets either a whole context or a reason.
 */
#include "core/context.hpp"

namespace stillwander {

namespace {

constexpr int kIconSide = 32;
// 32 * 32 pixels at 4 bytes each make 4096, the number that the error text in build_context spells
// out by hand.
constexpr std::size_t kIconBytes = kIconSide * kIconSide * 4;

}  // namespace

std::expected<CompiledContext, std::string> build_context(std::span<const EmbeddedFile> files, RgbaImage default_icon) {
  if (default_icon.width != kIconSide || default_icon.height != kIconSide || default_icon.rgba.size() != kIconBytes) {
    return std::unexpected("the default window icon is " + std::to_string(default_icon.width) + " x " +
                           std::to_string(default_icon.height) + " pixels in " +
                           std::to_string(default_icon.rgba.size()) + " bytes instead of 32 x 32 RGBA in 4096 bytes");
  }
  AssetCatalog assets(files);
  // Asked before the catalog is moved into the result below.
  if (!assets.has("/index.html")) {
    return std::unexpected("the embedded UI files hold no /index.html");
  }

  PackageInfo package{
      .product_name = std::string(config::kProductName),
      .version = std::string(config::version()),
      .author = std::string(config::kAuthor),
      .description = std::string(config::kDescription),
      .package_name = std::string(config::kPackageName),
  };
  return CompiledContext{
      .permissions = PermissionSet::compiled_in(),
      .assets = std::move(assets),
      .default_icon = default_icon,
      .package = std::move(package),
      .updater = config::updater_settings(),
  };
}

}  // namespace stillwander
