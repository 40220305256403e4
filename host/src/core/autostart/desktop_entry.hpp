#pragma once

// The XDG autostart entry that starts the program at sign-in on desktops that follow the
// freedesktop rules (GNOME, KDE Plasma, XFCE, Cinnamon, MATE, LXQt ...).

#include <string>
#include <string_view>

#include "core/autostart/launch_entry.hpp"

namespace stillwander {

// The whole entry file for `entry`, switched on (X-GNOME-Autostart-enabled=true).
std::string desktop_entry_text(const LaunchEntry& entry);

// Reads an entry file as a user may have edited it by hand: only the keys of the
// [Desktop Entry] group count, the last of a repeated key wins, and comments, blank lines, CRLF
// line ends, spaces around "=", localized keys, other groups and lines that are none of these
// are passed over. Registered: the group has an Exec key (its command is not compared with
// ours). Approved: neither Hidden=true nor X-GNOME-Autostart-enabled=false, which is what the
// desktops' start-up settings write when the user switches the entry off.
LoginEntryState read_desktop_entry(std::string_view text);

}  // namespace stillwander
