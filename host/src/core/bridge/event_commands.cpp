/*
 * Ties the page's event calls to the hub: a handler checks the event name, makes one hub call and
 * answers null at once. Listening is keyed by the calling window's label, while emitting ignores
 * the caller, so a window that listens also receives its own events.
 */
#include "core/bridge/event_commands.hpp"

#include <algorithm>
#include <string>

namespace stillwander {

namespace {

// Event names are ASCII words joined by the separators our names use
// ("window://close-requested", "store://change", "notification-action").
bool is_event_name(std::string_view name) {
  // all_of is true for an empty range, so the empty name needs its own check.
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':' || c == '/';
  });
}

std::string event_name(const Args& args) {
  auto name = args.required<std::string>("event");
  if (!is_event_name(name)) args.fail("event", "is not a valid event name");
  return name;
}

}  // namespace

void register_event_commands(Dispatcher& dispatcher, EventHub& hub) {
  dispatcher.add_service("event", {
                                      {"listen",
                                       [&hub](const Args& args) {
                                         hub.listen(args.caller().window_label, event_name(args));
                                         return Json();
                                       }},
                                      {"unlisten",
                                       [&hub](const Args& args) {
                                         // The hub keeps names in a set, so one unlisten ends
                                         // delivery even after two listens for the same event.
                                         hub.unlisten(args.caller().window_label, event_name(args));
                                         return Json();
                                       }},
                                      {"emit",
                                       [&hub](const Args& args) {
                                         hub.emit(event_name(args), args.value("payload"));
                                         return Json();
                                       }},
                                      {"emit_to",
                                       [&hub](const Args& args) {
                                         const auto target = args.required<std::string>("target");
                                         // An unknown or non-listening target drops the event
                                         // silently; the caller still gets null.
                                         hub.emit_to(target, event_name(args), args.value("payload"));
                                         return Json();
                                       }},
                                  });
}

}  // namespace stillwander
