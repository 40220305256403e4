/*
 * Answers the page's questions about the program (version, name, identifier, engine, icon) and
 * applies its theme choice, through handlers registered under one service. Handlers read the
 * context and window shell at call time, keeping no copies.
 */
#include "core/app/app_commands.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "core/config/config.hpp"

namespace stillwander {
namespace {

Json icon_json(const RgbaImage& icon) {
  // Each byte becomes a JSON number of its own, so a 32 x 32 RGBA icon gives 32 * 32 * 4 = 4,096
  // elements.
  Json rgba = Json::array();
  for (std::uint8_t byte : icon.rgba) rgba.push_back(byte);
  return Json{{"width", icon.width}, {"height", icon.height}, {"rgba", std::move(rgba)}};
}

std::optional<Theme> theme_argument(const Args& args) {
  const auto theme = args.optional<std::string>("theme");
  if (!theme) return std::nullopt;
  // The match is exact: "Dark" is refused like any unknown word.
  if (*theme == "dark") return Theme::dark;
  if (*theme == "light") return Theme::light;
  args.fail("theme", "must be \"dark\", \"light\" or null");
}

}  // namespace

void register_app_commands(Dispatcher& dispatcher, const CompiledContext& context, WindowShell& windows) {
  // The lambdas capture the object behind this reference, so they stay valid after this function
  // returns.
  const PackageInfo& package = context.package;
  dispatcher.add_service(
      "app", {
                 {"version", [&package](const Args&) { return Json(package.version); }},
                 {"name", [&package](const Args&) { return Json(package.product_name); }},
                 {"identifier", [](const Args&) { return Json(std::string(config::kIdentifier)); }},
                 {"shell_version", [&windows](const Args&) { return Json(windows.engine_version()); }},
                 {"default_window_icon", [&context](const Args&) { return icon_json(context.default_icon); }},
                 {"set_app_theme",
                  [&windows](const Args& args) {
                    // Parsed before the window lookup, so a bad value changes no theme.
                    const auto theme = theme_argument(args);
                    windows.set_app_theme(windows.find(args.caller().window_label), theme);
                    return Json();
                  }},
             });
}

}  // namespace stillwander
