#pragma once

#include <cstdint>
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
  std::string body;
  std::vector<std::string> actions;  // key, label, key, label, ... in button order
  std::string desktop_entry;         // hint "desktop-entry"
  std::string sound_name;            // hint "sound-name", from the freedesktop sound naming list
  std::int32_t expire_timeout = -1;  // ms; -1 is the server's own default
};

inline constexpr std::int32_t kLongToastMs = 25'000;

// The freedesktop sound for a toast sound name ("IM", "Reminder", anything else).
std::string_view freedesktop_sound(std::string_view toast_sound);

// Servers that interpret body markup read &, < and > as markup; escaped, the text is shown as
// written. The summary is plain text on every server and goes unchanged.
std::string escape_markup(std::string_view text);

NotifyCall notify_call(const LoadedToast& toast);

}  // namespace stillwander
