#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/notifications/loaded_toast.hpp"

namespace stillwander {

// The arguments of org.freedesktop.Notifications.Notify for one toast.
struct NotifyCall {
  std::string app_name;
  std::uint32_t replaces_id = 0;
  std::string app_icon;
  std::string summary;
  std::string body;                  // as written; see escape_markup
  std::vector<std::string> actions;  // action id, label, action id, label, ... in button order
  std::string desktop_entry;         // hint "desktop-entry"
  std::string sound_name;            // hint "sound-name", from the freedesktop sound naming list
  std::int32_t expire_timeout = -1;  // ms; -1 is the server's own default
};

inline constexpr std::int32_t kLongToastMs = 25'000;

// The freedesktop sound for a toast sound name ("IM", "Reminder", anything else).
std::string_view freedesktop_sound(std::string_view toast_sound);

// Servers that interpret body markup (they list "body-markup" among their capabilities) read &,
// < and > as markup; escaped, the text is shown as written. Any other server shows the body as it
// is, escapes included. The summary is plain text on every server and goes unchanged.
std::string escape_markup(std::string_view text);

// A button's key goes to the server as an action id under this prefix: servers report a click
// on the notification's body as the action "default", which must never pass for the press of a
// button whose key happens to be "default".
inline constexpr std::string_view kActionIdPrefix = "stillwander:";

// The key of the button that the server reports as pressed with `action_id`; none for anything
// that is not one of our buttons, a click on the body included.
std::optional<std::string_view> button_key(std::string_view action_id);

NotifyCall notify_call(const LoadedToast& toast);

}  // namespace stillwander
