#pragma once

#include <string_view>

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/bridge/page_scripts.hpp"
#include "core/notifications/desktop_notifier.hpp"

namespace stillwander {

inline constexpr std::string_view kNotificationActionEvent = "notification-action";

// The program's own `send_custom_notification` {title, body, duration, sound, buttons}: the id
// the server gave the toast once it has taken it, else "Failed to show notification: <why>".
// "plugin:notification|withdraw" {id} -> null: that toast is taken down and its buttons no
// longer act (a question answered elsewhere must not be answered again). And the page's
// notification permission, "granted" exactly while a server answers:
// "plugin:notification|is_permission_granted" -> bool, "|request_permission" and
// "|permission_state" -> "granted" or "denied". `notifier` must outlive `dispatcher`.
void register_notification_commands(Dispatcher& dispatcher, DesktopNotifier& notifier);

// A pressed button of one of our toasts: its key goes to the whole UI as `notification-action`.
// An empty key carries no action and emits nothing. (A click on the body never gets here: it is
// not one of our buttons, see button_key.)
void deliver_toast_action(const EventHub& events, const std::string& key);

// The page script that answers the page's Notification.permission and requestPermission()
// through the permission commands above.
void add_notification_permission_script(PageScripts& scripts);

}  // namespace stillwander
