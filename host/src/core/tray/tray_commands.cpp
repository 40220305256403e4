/*
 * Connects the page's menu and tray calls to TrayService. Each handler turns the JSON arguments
 * into typed values, failing the call by argument name when one has the wrong shape, then makes
 * one service call and turns its result into the reply. Making a menu or a tray answers a resource
 * id, which the page hands back as `rid` or `menu` in later calls. No state is kept here: trays,
 * menus and countdowns live in the service.
 */
#include "core/tray/tray_commands.hpp"

#include <string>
#include <utility>
#include <vector>

namespace stillwander {

namespace {

// Checks every entry before anything is made, so one bad entry rejects the whole menu. An empty
// array passes and gives a menu without entries.
std::vector<MenuEntry> menu_entries(const Args& args) {
  const Json items = args.required<Json>("items");
  if (!items.is_array()) args.fail("items", "must be an array");
  std::vector<MenuEntry> entries;
  for (std::size_t index = 0; index < items.size(); ++index) {
    const Json& item = items[index];
    const auto text_at = [&](const char* key) {
      // The tests run in this order because each relies on the one before: looking up a key in a
      // const Json needs an object that has it. With {"id": "a"} at index 2 the text is "entry 2
      // needs a string `text`".
      if (!item.is_object() || !item.contains(key) || !item[key].is_string())
        args.fail("items", "entry " + std::to_string(index) + " needs a string `" + key + "`");
      return item[key].get<std::string>();
    };
    entries.push_back({text_at("id"), text_at("text")});
  }
  return entries;
}

// The page passes what it got for the default window icon (an image, or its id) or null for none.
bool wants_icon(const Args& args) {
  const Json icon = args.value("icon");
  if (icon.is_null()) return false;
  // Only the kind of value is checked, since the answer is a plain yes or no. A number such as -1
  // or 1.5 is refused.
  if (!icon.is_object() && !icon.is_number_unsigned()) args.fail("icon", "must be an image, an image id or null");
  return true;
}

// {prefix, seconds, suffix}, the seconds whole and not negative.
CountdownTooltip countdown_tooltip(const Args& args) {
  // Read as 32 bits, so at most 2147483647, and widened to the tooltip's 64-bit field below.
  const auto seconds = args.required<std::int32_t>("seconds");
  if (seconds < 0) args.fail("seconds", "must be 0 or more");
  return {args.required<std::string>("prefix"), seconds, args.required<std::string>("suffix")};
}

// Turns a service failure into the call's rejection, naming the argument it is about.
Json checked(const Args& args, const std::expected<void, ArgumentProblem>& done) {
  // The service's `key` must be the page's own argument name ("rid", "menu") for the rejection to
  // make sense.
  if (!done) args.fail(done.error().key, done.error().problem);
  return Json();
}

}  // namespace

void register_tray_commands(Dispatcher& dispatcher, TrayService& trays) {
  dispatcher.add_service("menu", {
                                     {"new",
                                      [&trays](const Args& args) {
                                        // A statement of its own, so the entries are checked
                                        // before the channel is taken; C++ leaves the order of
                                        // call arguments open.
                                        auto entries = menu_entries(args);
                                        return Json(trays.add_menu(std::move(entries), args.channel("handler")));
                                      }},
                                 });
  // The host's own failure is the call's rejection as it is, naming no argument.
  dispatcher.add(PermissionSet::builtin_name("tray", "new"), [&trays](Invocation& call) {
    const Args& args = call.args;
    TrayOptions options{args.optional<std::string>("title").value_or(""), wants_icon(args)};
    args.optional<bool>("menuOnLeftClick");  // checked for its type only, see the header
    const auto id = trays.add_tray(std::move(options), args.channel("handler"));
    // Returns here so that the call gets one reply and `*id` is never read from a failure.
    if (!id) return call.reply.reject(command_failure(args.command(), id.error()));
    call.reply.resolve(Json(*id));
  });
  dispatcher.add_service("tray",
                         {
                             {"set_menu",
                              [&trays](const Args& args) {
                                // Read ahead of the service call so that `rid` is looked at before
                                // `menu`, whatever order the compiler evaluates arguments in.
                                const auto tray = args.required<ResourceId>("rid");
                                return checked(args, trays.set_menu(tray, args.required<ResourceId>("menu")));
                              }},
                             {"set_tooltip",
                              [&trays](const Args& args) {
                                const auto tray = args.required<ResourceId>("rid");
                                return checked(args, trays.set_tooltip(tray, args.required<std::string>("tooltip")));
                              }},
                             {"set_tooltip_countdown",
                              [&trays](const Args& args) {
                                const auto tray = args.required<ResourceId>("rid");
                                return checked(args, trays.set_tooltip_countdown(tray, countdown_tooltip(args)));
                              }},
                             {"set_title",
                              [&trays](const Args& args) {
                                const auto tray = args.required<ResourceId>("rid");
                                return checked(args, trays.set_title(tray, args.required<std::string>("title")));
                              }},
                         });
}

}  // namespace stillwander
