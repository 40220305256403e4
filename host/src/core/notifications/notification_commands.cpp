/*
 * Connects the page's notification commands to a DesktopNotifier, and pressed buttons back to the
 * page. A request to send is read from the arguments, written as a toast document, loaded back
 * from it and turned into the NotifyCall that is shown. The server answers later, so those
 * handlers move the Reply out of the Invocation into a shared_ptr that their callback keeps alive.
 */
#include "core/notifications/notification_commands.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/notifications/loaded_toast.hpp"
#include "core/notifications/toast_document.hpp"
#include "page_scripts/page_scripts.hpp"

namespace stillwander {

namespace {

std::vector<ToastButton> read_buttons(const Args& args) {
  const Json buttons = args.required<Json>("buttons");
  if (!buttons.is_array()) args.fail("buttons", "must be a list of [label, action] pairs");
  std::vector<ToastButton> read;
  for (const Json& pair : buttons) {
    // The size is tested before the elements are read. [["Open", "open-1"]] gives one button and
    // [] none, while ["Open"] fails; one bad pair fails the whole list.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      args.fail("buttons", "must be a list of [label, action] pairs");
    read.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
  }
  return read;
}

ToastRequest read_request(const Args& args) {
  // The values fill ToastRequest by position, and four are strings, so a swapped pair would still
  // compile.
  return {args.required<std::string>("title"), args.required<std::string>("body"),
          args.required<std::string>("duration"), args.required<std::string>("sound"), read_buttons(args)};
}

// The Reply is shared because the notifier's callbacks must be copyable.
Dispatcher::Handler answered_by_server(DesktopNotifier& notifier, std::function<Json(bool)> answer) {
  return [&notifier, answer = std::move(answer)](Invocation& call) {
    auto reply = std::make_shared<Reply>(std::move(call.reply));
    // `answer` is copied, not moved: the handler stays registered and needs it for the next call.
    notifier.server_answers([reply, answer](bool answers) { reply->resolve(answer(answers)); });
  };
}

Json permission_text(bool answers) { return answers ? "granted" : "denied"; }

}  // namespace

void register_notification_commands(Dispatcher& dispatcher, DesktopNotifier& notifier) {
  dispatcher.add("send_custom_notification", [&notifier](Invocation& call) {
    const auto toast = load_toast(toast_document(read_request(call.args)));
    // Must come before call.reply is moved away. load_toast's message already starts with
    // kToastFailure, so it goes out unchanged, unlike the server's error below.
    if (!toast) return call.reply.reject(toast.error());
    auto reply = std::make_shared<Reply>(std::move(call.reply));
    notifier.show(notify_call(*toast), [reply](std::expected<std::uint32_t, std::string> shown) {
      if (shown) return reply->resolve(Json(*shown));
      reply->reject(std::string(kToastFailure) + ": " + shown.error());
    });
  });
  const auto builtin = [](std::string_view command) { return PermissionSet::builtin_name("notification", command); };
  dispatcher.add(builtin("is_permission_granted"),
                 answered_by_server(notifier, [](bool answers) { return Json(answers); }));
  // Requesting asks the user nothing: it gives the same answer as permission_state.
  dispatcher.add(builtin("request_permission"), answered_by_server(notifier, permission_text));
  dispatcher.add(builtin("permission_state"), answered_by_server(notifier, permission_text));
  dispatcher.add(builtin("withdraw"), [&notifier](Invocation& call) {
    notifier.withdraw(call.args.required<std::uint32_t>("id"));
    // withdraw reports nothing back, so null means the request was handed on, not that a toast was
    // found or closed.
    call.reply.resolve(Json());
  });
}

void deliver_toast_action(const EventHub& events, const std::string& key) {
  if (key.empty()) return;
  events.emit(std::string(kNotificationActionEvent), key);
}

void add_notification_permission_script(PageScripts& scripts) {
  scripts.add({std::string(page_scripts::notification_permission_js), PageScript::World::page});
}

}  // namespace stillwander
