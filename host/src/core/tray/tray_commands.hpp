#pragma once

#include "core/bridge/dispatcher.hpp"
#include "core/tray/tray_service.hpp"

namespace stillwander {

// "plugin:menu|new" {items: [{id, text}, ...], handler: channel} -> rid; choosing an entry sends
//   {id} on the handler channel.
// "plugin:tray|new" {title?, icon?, menuOnLeftClick?, handler: channel} -> rid, or a rejection
//   with the host's text when the icon cannot be made; the icon goes into the desktop's tray
//   whenever there is one, also one that comes later; activating the icon itself sends
//   {type: "DoubleClick"} on the handler channel. The icon is always the program's own, and
//   the menu always opens on a left click (the desktop's tray decides, not the program).
// "plugin:tray|set_menu" {rid, menu}, "plugin:tray|set_tooltip" {rid, tooltip},
// "plugin:tray|set_title" {rid, title} -> null.
// "plugin:tray|set_tooltip_countdown" {rid, prefix, seconds, suffix} -> null: the host counts the
//   tooltip down itself, prefix + M:SS + suffix once a second to 0:00, until the next tooltip.
// `trays` must outlive `dispatcher`.
void register_tray_commands(Dispatcher& dispatcher, TrayService& trays);

}  // namespace stillwander
