/*
 * Maps a loaded toast to the arguments of a Notify call, and maps a reported action id back to the
 * key of its button. The two directions must agree on kActionIdPrefix.
 */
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

std::optional<std::string_view> button_key(std::string_view action_id) {
  // "stillwander:open" gives "open", a bare "default" gives none. The result is a view into
  // `action_id` and must not outlive it.
  if (!action_id.starts_with(kActionIdPrefix)) return std::nullopt;
  return action_id.substr(kActionIdPrefix.size());
}

NotifyCall notify_call(const LoadedToast& toast) {
  NotifyCall call;
  call.app_name = config::kProductName;
  call.app_icon = config::kIdentifier;
  call.summary = toast.title;
  call.body = toast.body;
  // Two entries for each button, id before label: key "open" with label "Open" adds
  // "stillwander:open", "Open".
  for (const auto& action : toast.actions) {
    call.actions.push_back(std::string(kActionIdPrefix) + action.key);
    call.actions.push_back(action.label);
  }
  call.desktop_entry = config::kIdentifier;
  call.sound_name = freedesktop_sound(toast.sound);
  call.expire_timeout = toast.long_duration ? kLongToastMs : -1;
  return call;
}

}  // namespace stillwander
