#include "core/bridge/permissions.hpp"

#include <initializer_list>

namespace stillwander {

namespace {

struct ServiceGrant {
  std::string_view service;
  std::initializer_list<std::string_view> commands;
};

// The grant list of the main window: the default sets of the window shell's services and of the
// store, notification, updater, presence, history and login-start ("autostart") services, plus the six
// window actions the UI needs (show, hide, set_focus, unminimize, request_user_attention, destroy)
// and two app commands (default_window_icon, set_app_theme). The window service's default set
// holds only read-only queries, so every other window action (set_title, close, create, ...) stays
// refused; no process service is granted.
const ServiceGrant kGrants[] = {
    {"app", {"version", "name", "identifier", "shell_version", "default_window_icon", "set_app_theme"}},
    {"autostart", {"enable", "disable", "is_enabled"}},
    {"event", {"listen", "unlisten", "emit", "emit_to"}},
    {"history", {"record", "summary", "clear", "export"}},
    {"image", {"new", "from_bytes", "from_path", "rgba", "size"}},
    {"menu",
     {"new",
      "append",
      "prepend",
      "insert",
      "remove",
      "remove_at",
      "items",
      "get",
      "popup",
      "create_default",
      "set_as_app_menu",
      "set_as_window_menu",
      "text",
      "set_text",
      "is_enabled",
      "set_enabled",
      "set_accelerator",
      "set_as_windows_menu_for_nsapp",
      "set_as_help_menu_for_nsapp",
      "is_checked",
      "set_checked",
      "set_icon"}},
    {"notification",
     {"is_permission_granted", "request_permission", "notify", "register_action_types", "register_listener", "cancel",
      "get_pending", "remove_active", "get_active", "check_permissions", "show", "batch", "list_channels",
      "delete_channel", "create_channel", "permission_state", "withdraw"}},
    {"path", {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"}},
    {"presence", {"configure", "quiet_state"}},
    {"resources", {"close"}},
    {"store",
     {"load", "get_store", "set", "get", "has", "delete", "clear", "reset", "keys", "values", "entries", "length",
      "reload", "save"}},
    {"tray",
     {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_tooltip_countdown", "set_title",
      "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_show_menu_on_left_click"}},
    {"updater", {"availability", "check", "download", "install", "download_and_install"}},
    {"webview", {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"}},
    {"window",
     {// read-only queries
      "get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size", "outer_size",
      "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable", "is_maximizable",
      "is_minimizable", "is_closable", "is_visible", "is_enabled", "title", "current_monitor", "primary_monitor",
      "monitor_from_point", "available_monitors", "cursor_position", "theme", "is_always_on_top",
      "internal_toggle_maximize",
      // the actions the UI needs to hide to the tray, come back and quit
      "show", "hide", "set_focus", "unminimize", "request_user_attention", "destroy"}},
};

}  // namespace

PermissionSet PermissionSet::compiled_in() {
  std::set<std::string, std::less<>> granted;
  for (const auto& grant : kGrants) {
    for (const auto command : grant.commands) {
      granted.insert(builtin_name(grant.service, command));
    }
  }
  return PermissionSet(std::move(granted));
}

bool PermissionSet::allows(std::string_view command, const Caller& caller) const {
  return granted_.contains(command) && caller.window_label == kGrantedWindow && caller.embedded_content;
}

std::string PermissionSet::refusal_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace stillwander
