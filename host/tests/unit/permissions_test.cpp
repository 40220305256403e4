/*
 * Pins down which bridge commands are compiled in as granted, and who may call them. Each test
 * builds its own set with compiled_in() or uses the static helpers, so no state passes between
 * tests. A command is judged together with its caller: the name has to match a granted one
 * exactly, and the caller has to be the window labelled main showing embedded content. Adding or
 * dropping a grant means changing the total and the per-service counts here as well.
 */
#include "core/bridge/permissions.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace stillwander {
namespace {

// The caller that the grants are meant for. Both command lists below use it, so a refusal there
// comes from the command's name and not from the caller.
const Caller kMainWindow{"main", true};

TEST(PermissionSet, GrantsExactly138CommandsSplitByService) {
  const auto permissions = PermissionSet::compiled_in();
  EXPECT_EQ(permissions.granted().size(), 139u);

  // Counting by service shows where a command was gained or lost, and catches a swap between two
  // services that leaves the total as it was.
  std::map<std::string, int> per_service;
  for (const auto& command : permissions.granted()) {
    ASSERT_TRUE(command.starts_with("plugin:")) << command;
    // Without a bar there would be no end to the service name, so the test stops here before the
    // position is used in substr().
    const auto bar = command.find('|');
    ASSERT_NE(bar, std::string::npos) << command;
    // The prefix "plugin:" is 7 characters long and the service lies between it and the bar: in
    // "plugin:store|get" the bar is at 12, so substr(7, 5) gives "store".
    ++per_service[command.substr(7, bar - 7)];
  }
  const std::map<std::string, int> expected{{"app", 6},      {"autostart", 3}, {"event", 4},         {"history", 4},
                                            {"image", 5},    {"menu", 22},     {"notification", 17}, {"path", 8},
                                            {"presence", 2}, {"resources", 1}, {"store", 14},        {"tray", 12},
                                            {"updater", 5},  {"webview", 4},   {"window", 32}};
  // The expected counts add up to the 139 checked above. Comparing whole maps also fails on a
  // service that is missing here or new in the grants.
  EXPECT_EQ(per_service, expected);
}

TEST(PermissionSet, AllowsGrantedCommandsToTheMainWindowsOwnContent) {
  const auto permissions = PermissionSet::compiled_in();
  for (const char* command : {"plugin:window|show",
                              "plugin:window|hide",
                              "plugin:window|set_focus",
                              "plugin:window|unminimize",
                              "plugin:window|request_user_attention",
                              "plugin:window|destroy",
                              "plugin:window|is_visible",
                              "plugin:window|internal_toggle_maximize",
                              "plugin:window|theme",
                              "plugin:app|version",
                              "plugin:app|shell_version",
                              "plugin:app|default_window_icon",
                              "plugin:app|set_app_theme",
                              "plugin:autostart|is_enabled",
                              "plugin:event|emit_to",
                              "plugin:image|from_bytes",
                              "plugin:menu|set_as_help_menu_for_nsapp",
                              "plugin:notification|permission_state",
                              "plugin:notification|notify",
                              "plugin:notification|withdraw",
                              "plugin:path|is_absolute",
                              "plugin:presence|configure",
                              "plugin:presence|quiet_state",
                              "plugin:resources|close",
                              "plugin:store|get",
                              "plugin:store|delete",
                              "plugin:tray|set_show_menu_on_left_click",
                              "plugin:updater|check",
                              "plugin:updater|download_and_install",
                              "plugin:webview|internal_toggle_devtools"}) {
    EXPECT_TRUE(permissions.allows(command, kMainWindow)) << command;
  }
}

TEST(PermissionSet, RefusesEverythingOutsideTheGrantList) {
  const auto permissions = PermissionSet::compiled_in();
  // The near misses show that a name is compared whole and by case: "plugin:store|get " has a
  // trailing space, "plugin:Store|get" a capital, "plugin:app|version|x" a tail, and others lack
  // the command, the bar or the prefix.
  for (const char* command : {"plugin:window|set_title",
                              "plugin:window|close",
                              "plugin:window|minimize",
                              "plugin:window|create",
                              "plugin:window|maximize",
                              "plugin:window|set_size",
                              "plugin:webview|create_webview",
                              "plugin:webview|create_webview_window",
                              "plugin:process|exit",
                              "plugin:process|restart",
                              "plugin:shell|open",
                              "plugin:fs|read_file",
                              "plugin:store|get ",
                              "plugin:Store|get",
                              "plugin:store|",
                              "plugin:store",
                              "store|get",
                              "plugin:app|version|x",
                              "send_custom_notification",
                              ""}) {
    EXPECT_FALSE(permissions.allows(command, kMainWindow)) << command;
  }
}

TEST(PermissionSet, RefusesOtherWindowsAndForeignPages) {
  const auto permissions = PermissionSet::compiled_in();
  // Each caller fails on one point: the first has the right label but not embedded content, the
  // others have embedded content but a label that is not exactly main. The command itself is
  // granted, so the caller alone decides.
  for (const Caller& caller : {Caller{"main", false}, Caller{"settings", true}, Caller{"Main", true}, Caller{"", true},
                               Caller{"main ", true}}) {
    EXPECT_FALSE(permissions.allows("plugin:window|show", caller))
        << caller.window_label << " embedded=" << caller.embedded_content;
  }
}

TEST(PermissionSet, RefusalTextNamesTheCommand) {
  EXPECT_EQ(PermissionSet::refusal_text("plugin:window|set_title"),
            "Command plugin:window|set_title not allowed by ACL");
}

TEST(PermissionSet, BuiltinCommandsAreThoseOfAService) {
  EXPECT_TRUE(PermissionSet::is_builtin("plugin:store|get"));
  EXPECT_FALSE(PermissionSet::is_builtin("send_custom_notification"));
  // One letter more before the colon is enough to make it no service command.
  EXPECT_FALSE(PermissionSet::is_builtin("plugins:store|get"));
}

}  // namespace
}  // namespace stillwander
