// The Stillwander host process: composes the host, builds the compiled-in context, opens the
// main window with the UI and runs the event loop until the last window is gone.

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "core/assets/embedded_files.hpp"
#include "core/autostart/autostart_commands.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_commands.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/bridge/page_scripts.hpp"
#include "core/config/config.hpp"
#include "core/context.hpp"
#include "core/history/history_commands.hpp"
#include "core/notifications/notification_commands.hpp"
#include "core/presence/presence_commands.hpp"
#include "core/presence/quiet_commands.hpp"
#include "core/resources/resources.hpp"
#include "core/single_instance/handoff_report.hpp"
#include "core/store/store_commands.hpp"
#include "core/store/store_service.hpp"
#include "core/store/stored_files_script.hpp"
#include "core/tray/tray_commands.hpp"
#include "core/updater/updater_commands.hpp"
#include "core/updater/updater_settings_check.hpp"
#include "platform/linux/app/app_commands.hpp"
#include "platform/linux/app/application.hpp"
#include "platform/linux/app/current_user_folders.hpp"
#include "platform/linux/app/running_executable.hpp"
#include "platform/linux/autostart/xdg_autostart_entries.hpp"
#include "platform/linux/bridge/bridge_scripts.hpp"
#include "platform/linux/glib/glib_main_thread.hpp"
#include "platform/linux/glib/glib_scheduler.hpp"
#include "platform/linux/glib/large_stack_thread.hpp"
#include "platform/linux/notifications/freedesktop_notifier.hpp"
#include "platform/linux/presence/desktop_presence.hpp"
#include "platform/linux/presence/desktop_quiet.hpp"
#include "platform/linux/single_instance/single_instance_guard.hpp"
#include "platform/linux/tray/appindicator_tray.hpp"
#include "platform/linux/tray/tray_presence.hpp"
#include "platform/linux/updater/curl_http_client.hpp"
#include "platform/linux/updater/executable_update.hpp"
#include "platform/linux/window/file_chooser_save_dialog.hpp"
#include "platform/linux/window/web_engine.hpp"
#include "platform/linux/window/window_commands.hpp"
#include "platform/linux/window/window_registry.hpp"

namespace {

using namespace stillwander;
using namespace stillwander::platform;

constexpr int kSetupFailureStatus = 101;

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return kSetupFailureStatus;
}

void say_unguarded(const std::string& reason) {
  std::fprintf(stderr, "Stillwander runs without its single-instance guard: %s\n", reason.c_str());
}

// The failure is the whole line to report.
std::expected<CompiledContext, std::string> build_context_on_context_thread() {
  std::optional<std::expected<CompiledContext, std::string>> built;
  std::expected<void, std::string> started;
  try {
    started = run_on_thread_with_stack(
        kContextThreadStackSize, [&built] { built.emplace(build_context(embedded_files(), embedded_default_icon())); });
  } catch (const std::exception& error) {
    built.emplace(std::unexpected(error.what()));
  }
  if (!started) return std::unexpected("unable to create thread with 8MiB stack: " + started.error());
  if (!*built) return std::unexpected("the generated context failed during its creation: " + built->error());
  return std::move(**built);
}

// What this start hands to a running instance: the working folder (empty when it cannot be read)
// and the whole command line, before GTK takes its options out of it.
std::string this_start_handoff(int argc, char** argv) {
  std::error_code unreadable;
  const std::filesystem::path cwd = std::filesystem::current_path(unreadable);
  const std::vector<std::string> args(argv, argv + argc);
  return encode_handoff_data(unreadable ? std::string() : cwd.native(), args);
}

int run_application(Application& app, int& argc, char**& argv, const CompiledContext& context,
                    const UserFolders& folders, InstanceGuard* guard) {
  // The arguments a new version is started with, before GTK takes its options out of them.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (auto opened = app.open_display(argc, argv); !opened)
    return fail("error while running the application: " + opened.error());

  // Services start here, in the order they were composed.

  GLibMainThread main_thread;
  WebEngine engine(context.assets, folders);
  Dispatcher dispatcher(context.permissions);
  EventHub events(main_thread);

  // 1. Single-instance guard, claimed at the very start of the process: the hand-offs of later
  // starts, queued since then, are taken on the event loop from here on.
  if (guard) guard->serve([&events](const Handoff& handoff) { report_handoff(handoff, events, stdout); });
  PageScripts scripts;
  add_bridge_scripts(scripts);
  // Whether the desktop has a tray, followed for the whole run: the windows hide in it on close
  // only while it is there.
  TrayPresence tray_presence(gdk_display_get_default());
  WindowRegistry windows([&app] { app.quit(); });

  Resources resources;
  register_event_commands(dispatcher, events);
  register_app_commands(dispatcher, context, windows);
  register_window_commands(dispatcher, windows);
  register_resource_commands(dispatcher, resources);

  // The tray icon the page makes at run time, where the desktop has a tray. Its picture goes to
  // the runtime folder, where the panel (another process of the same user) reads it.
  AppIndicatorTrayHost tray_host(tray_presence, own_folder(folders.runtime) / "icons", context.default_icon,
                                 main_thread);
  GLibScheduler scheduler;
  TrayService trays(tray_host, resources, scheduler, [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  });
  register_tray_commands(dispatcher, trays);

  // 2. Login-start service. It needs the executable's path for the entry it writes; without one
  // the program does not start, rather than offer a switch that would write a broken entry.
  const auto executable = running_executable();
  if (!executable) return fail("error while running the application: " + executable.error());
  XdgAutostartEntries login_entries(folders.autostart);
  AutostartService autostart(login_entries, login_launch_entry(*executable));
  register_autostart_commands(dispatcher, autostart);

  // 3. Store service. Its saves are timed on the event loop; at exit (the last window gone, or
  // a termination signal, which takes the same road) every open store is written once more,
  // so a change made just before the end is on disk.
  StoreService stores(own_folder(folders.config), scheduler, events, resources);
  register_store_commands(dispatcher, stores);
  // The files the first view is drawn from come with the first page, so it is drawn with the
  // user's durations and choices at once instead of after two round trips per file.
  constexpr std::array<std::string_view, 2> kFirstViewStores{"onboarding.json", "settings.json"};
  scripts.add({.source = stored_files_script(own_folder(folders.config), kFirstViewStores), .first_page_only = true});
  app.add_exit_hook([&stores] { stores.save_all(); });

  // 4. History service: the record of every focus and break, in a database of its own that one
  // worker thread opens on the first call and writes. At exit the calls still queued are
  // finished first, so no event the page recorded is lost. Its export asks for the file in the
  // desktop's save dialog over the calling window.
  const SystemWallClock wall_clock;
  FileChooserSaveDialog save_dialog(windows);
  HistoryService history({.database = own_folder(folders.data) / "history.sqlite3",
                          .clock = wall_clock,
                          .main_thread = main_thread,
                          .save_dialog = save_dialog});
  register_history_commands(dispatcher, history);
  app.add_exit_hook([&history] { history.flush(); });

  // 5. Updater service. A build whose update settings are unusable does not start. A new version
  // replaces the executable in place; before it is started, this instance lets go of what the new
  // one takes over, and takes it back if the new one cannot be started. Its tray icons go with
  // its process, which ends as soon as the new one has started.
  if (auto valid = validate_updater_settings(context.updater); !valid)
    return fail("error while running the application: " + valid.error());
  CurlHttpClient http("stillwander-updater/" + context.package.version);
  ExecutableUpdate executable_update(
      *executable, arguments,
      [&stores, &history, guard] {
        stores.save_all();
        history.flush();
        if (guard) guard->release();
      },
      [guard] {
        if (!guard) return;
        if (auto held = guard->reclaim(); !held) say_unguarded(held.error());
      });
  if (guard) executable_update.remove_unfinished_installs();
  UpdaterService updater({.http = http,
                          .installer = executable_update,
                          .main_thread = main_thread,
                          .resources = resources,
                          .settings = context.updater,
                          .identity = {context.package.version, "linux", "x86_64"}});
  register_updater_commands(dispatcher, updater);

  // 6. System notification service: the page's notification permission is the host's answer.
  FreedesktopNotifier notifier([&events](const std::string& key) { deliver_toast_action(events, key); });
  add_notification_permission_script(scripts);

  // The program's own command, the toast.
  register_notification_commands(dispatcher, notifier);

  // 7. Presence service: tells the page when the user leaves the computer and comes back (sleep,
  // a locked screen, idle time). It only hears what the desktop signals, and idle time is watched
  // only once the page sets a threshold, so a user at the computer costs it nothing.
  PresenceTracker presence(wall_clock, emit_presence_to(events));
  DesktopPresence desktop_presence(presence, gdk_display_get_default());
  register_presence_commands(dispatcher, presence, desktop_presence);
  // And whether the user wants quiet (do-not-disturb, a full-screen window of another program in
  // front), so that a break waits instead of interrupting a call or a presentation.
  QuietTracker quiet(emit_quiet_to(events));
  DesktopQuiet desktop_quiet(quiet, gdk_display_get_default());
  register_quiet_commands(dispatcher, quiet);

  // A termination signal ends the program the way closing the last window does.
  app.on_termination_signal([&windows] { windows.destroy_all(); });

  const config::WindowConfig& main_config = config::kMainWindow;
  windows.open(main_config, context.default_icon, {engine, dispatcher, events, scripts, main_thread, tray_presence});
  engine.set_automation_view([&windows, label = main_config.label]() -> WebKitWebView* {
    const WebWindow* window = windows.find(label);
    return window ? window->view() : nullptr;
  });

  app.run();  // until the last window is destroyed; then the exit hooks
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Host services, composed in this order (and started in it once the context exists):
  //   1. single-instance guard       - a second start hands its arguments over and ends
  //   2. login-start service         - launch arguments "--flag1" "--flag2"
  //   3. store service
  //   4. history service             - the events in own_folder(data)/history.sqlite3, written
  //                                    on a worker thread of its own
  //   5. updater service             - endpoint and public key from the configuration
  //   6. system notification service - adds its start-up script to every page
  //   7. presence service            - the event `presence` when the user leaves and comes back,
  //                                    and `quiet` while the user does not want to be disturbed
  // Then the command handler with the program's own command, send_custom_notification; the
  // dispatcher answers any other plain name with "Command <name> not found".
  //
  // The command line carries nothing for the host ("--flag1" "--flag2" come from the login
  // entry); GTK takes its own options out of it.

  // The single-instance guard before anything else, so that a second start hands its arguments
  // over and ends at once, without building anything or opening a window.
  const UserFolders folders = current_user_folders();
  auto guard =
      start_single_instance_guard(own_folder(folders.runtime), config::kIdentifier, this_start_handoff(argc, argv));
  if (!guard) return fail("error while running the application: " + guard.error());
  if (std::holds_alternative<HandedOver>(*guard)) return 0;
  if (const auto* unguarded = std::get_if<Unguarded>(&*guard)) say_unguarded(unguarded->reason);

  // Next, so that a termination signal at any moment ends the program the normal way.
  Application app;

  auto context = build_context_on_context_thread();
  if (!context) return fail(context.error());

  try {
    return run_application(app, argc, argv, *context, folders, std::get_if<InstanceGuard>(&*guard));
  } catch (const std::exception& error) {
    return fail(std::string("error while running the application: ") + error.what());
  }
}
