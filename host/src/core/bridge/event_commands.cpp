#include "core/bridge/event_commands.hpp"

#include <algorithm>
#include <string>

namespace stillwander {

namespace {

// Event names are ASCII words joined by the separators our names use
// ("window://close-requested", "store://change", "notification-action").
bool is_event_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '/';
  });
}

std::string event_name(const Args& args) {
  auto name = args.required<std::string>("event");
  if (!is_event_name(name)) args.fail("event", "is not a valid event name");
  return name;
}

}  // namespace

void register_event_commands(Dispatcher& dispatcher, EventHub& hub) {
  dispatcher.add("plugin:event|listen", [&hub](Invocation& call) {
    hub.listen(call.caller.window_label, event_name(call.args));
    call.reply.resolve(nullptr);
  });
  dispatcher.add("plugin:event|unlisten", [&hub](Invocation& call) {
    hub.unlisten(call.caller.window_label, event_name(call.args));
    call.reply.resolve(nullptr);
  });
  dispatcher.add("plugin:event|emit", [&hub](Invocation& call) {
    hub.emit(event_name(call.args), call.args.value("payload"));
    call.reply.resolve(nullptr);
  });
  dispatcher.add("plugin:event|emit_to", [&hub](Invocation& call) {
    const auto target = call.args.required<std::string>("target");
    hub.emit_to(target, event_name(call.args), call.args.value("payload"));
    call.reply.resolve(nullptr);
  });
}

}  // namespace stillwander
