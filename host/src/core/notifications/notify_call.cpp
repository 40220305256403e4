#include "core/notifications/notify_call.hpp"

#include "core/config/config.hpp"
#include "core/notifications/xml_escape.hpp"

namespace stillwander {

std::string_view freedesktop_sound(std::string_view toast_sound) {
  if (toast_sound == "IM") return "message-new-instant";
  if (toast_sound == "Reminder") return "alarm-clock-elapsed";
  return "message";
}

std::string escape_markup(std::string_view text) { return escape_entities(text, "&<>"); }

NotifyCall notify_call(const LoadedToast& toast) {
  NotifyCall call;
  call.app_name = config::kProductName;
  call.app_icon = config::kIdentifier;
  call.summary = toast.title;
  call.body = escape_markup(toast.body);
  for (const auto& action : toast.actions) {
    call.actions.push_back(action.key);
    call.actions.push_back(action.label);
  }
  call.desktop_entry = config::kIdentifier;
  call.sound_name = freedesktop_sound(toast.sound);
  call.expire_timeout = toast.long_duration ? kLongToastMs : -1;
  return call;
}

}  // namespace stillwander
