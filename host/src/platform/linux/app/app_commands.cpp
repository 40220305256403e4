/*
 * Registers the "app" service, whose handlers run on later calls from the page. Five of them only
 * read: package data, the identifier, the icon or the web engine's version, each turned into JSON.
 * The sixth, set_app_theme, takes an argument and acts on it.
 */
#include "platform/linux/app/app_commands.hpp"

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "platform/linux/window/app_theme.hpp"

namespace stillwander::platform {
namespace {

// The version of the web engine that shows the UI, e.g. "2.50.6".
std::string shell_version() {
  return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

// Pixels become one JSON number per byte, so bytes 255 and 0 give [255,0].
Json icon_json(const RgbaImage& icon) {
  Json rgba = Json::array();
  for (std::uint8_t byte : icon.rgba) rgba.push_back(byte);
  return Json{{"width", icon.width}, {"height", icon.height}, {"rgba", std::move(rgba)}};
}

// An absent theme gives nullopt, which is passed on as a valid choice; matching is exact, so
// "Dark" is refused.
std::optional<Theme> theme_argument(const Args& args) {
  const auto theme = args.optional<std::string>("theme");
  if (!theme) return std::nullopt;
  if (*theme == "dark") return Theme::dark;
  if (*theme == "light") return Theme::light;
  // No return follows, so this relies on fail not returning.
  args.fail("theme", "must be \"dark\", \"light\" or null");
}

}  // namespace

void register_app_commands(Dispatcher& dispatcher, const CompiledContext& context, const WindowRegistry& windows) {
  // Refers to the context's own member, so the lambdas' captures stay valid after this function
  // returns.
  const PackageInfo& package = context.package;
  dispatcher.add_service(
      "app", {
                 {"version", [&package](const Args&) { return Json(package.version); }},
                 {"name", [&package](const Args&) { return Json(package.product_name); }},
                 {"identifier", [](const Args&) { return Json(std::string(config::kIdentifier)); }},
                 {"shell_version", [](const Args&) { return Json(shell_version()); }},
                 {"default_window_icon", [&context](const Args&) { return icon_json(context.default_icon); }},
                 {"set_app_theme",
                  [&windows](const Args& args) {
                    // Read first, so a refused value changes nothing.
                    const auto theme = theme_argument(args);
                    const WebWindow* caller = windows.find(args.caller().window_label);
                    // When no window has the caller's label, the theme is still passed on, with a
                    // null widget.
                    set_app_theme(caller ? GTK_WIDGET(caller->gtk_window()) : nullptr, theme);
                    return Json();
                  }},
             });
}

}  // namespace stillwander::platform
