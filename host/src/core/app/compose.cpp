#include "core/app/compose.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "core/app/app_commands.hpp"
#include "core/autostart/autostart_commands.hpp"
#include "core/autostart/launch_entry.hpp"
#include "core/bridge/event_commands.hpp"
#include "core/history/history_commands.hpp"
#include "core/log/log.hpp"
#include "core/notifications/notification_commands.hpp"
#include "core/presence/presence_commands.hpp"
#include "core/presence/quiet_commands.hpp"
#include "core/resources/resources.hpp"
#include "core/single_instance/handoff_report.hpp"
#include "core/store/store_commands.hpp"
#include "core/store/store_service.hpp"
#include "core/store/stored_files_script.hpp"
#include "core/time/wall_clock.hpp"
#include "core/tray/tray_commands.hpp"
#include "core/updater/updater_settings_check.hpp"
#include "core/window/window_commands.hpp"

namespace stillwander {
namespace {

std::unexpected<std::string> not_running(const std::string& reason) {
  return std::unexpected("error while running the application: " + reason);
}

}  // namespace

std::expected<void, std::string> compose_and_run(Platform& platform, const CompiledContext& context) {
  MainThread& main_thread = platform.main_thread();
  const UserFolders& folders = platform.folders();
  InstanceGuard* guard = platform.instance_guard();
  Dispatcher dispatcher(context.permissions);
  EventHub events(main_thread);

  // 1. Single-instance guard, claimed at the very start of the process: the hand-offs of later
  // starts, queued since then, are taken on the event loop from here on.
  if (guard) guard->serve([&events](const Handoff& handoff) { report_handoff(handoff, events, stdout); });
  PageScripts scripts;
  platform.add_bridge_scripts(scripts);

  Resources resources;
  register_event_commands(dispatcher, events);
  register_app_commands(dispatcher, context, platform.window_shell());
  register_window_commands(dispatcher, platform.window_shell());
  register_resource_commands(dispatcher, resources);

  TrayService trays(platform.tray_host(), resources, platform.scheduler(), [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  });
  register_tray_commands(dispatcher, trays);

  // 2. Login-start service. It needs the executable's path for the entry it writes; without one
  // the program does not start, rather than offer a switch that would write a broken entry.
  const auto executable = platform.executable();
  if (!executable) return not_running(executable.error());
  AutostartService autostart(platform.login_entries(), login_launch_entry(*executable));
  register_autostart_commands(dispatcher, autostart);

  // 3. Store service. Its saves are timed on the event loop; at exit (the last window gone, or
  // a termination signal, which takes the same road) every open store is written once more,
  // so a change made just before the end is on disk.
  StoreService stores(own_folder(folders.config), platform.scheduler(), events, resources);
  register_store_commands(dispatcher, stores);
  // The files the first view is drawn from come with the first page, so it is drawn with the
  // user's durations and choices at once instead of after two round trips per file.
  constexpr std::array<std::string_view, 2> kFirstViewStores{"onboarding.json", "settings.json"};
  scripts.add({.source = stored_files_script(own_folder(folders.config), kFirstViewStores), .first_page_only = true});
  platform.add_exit_hook([&stores] { stores.save_all(); });

  // 4. History service: the record of every focus and break, in a database of its own that one
  // worker thread opens on the first call and writes. At exit the calls still queued are
  // finished first, so no event the page recorded is lost, unless a file another program locks
  // holds them past the flush's deadline. Its export asks for the file in the desktop's save
  // dialog over the calling window.
  const SystemWallClock wall_clock;
  HistoryService history({.database = own_folder(folders.data) / "history.sqlite3",
                          .clock = wall_clock,
                          .main_thread = main_thread,
                          .save_dialog = platform.save_dialog()});
  register_history_commands(dispatcher, history);
  platform.add_exit_hook([&history] { history.flush(); });

  // 5. Updater service. A build whose update settings are unusable does not start. Before a new
  // version is started, this instance lets go of what the new one takes over, and takes it back
  // if the new one cannot be started.
  if (auto valid = validate_updater_settings(context.updater); !valid) return not_running(valid.error());
  const auto http = platform.make_http_client("stillwander-updater/" + context.package.version);
  const auto installer = platform.make_installer(
      *executable, {.before_start =
                        [&stores, &history, guard] {
                          stores.save_all();
                          history.flush();
                          if (guard) guard->release();
                        },
                    .not_started =
                        [guard] {
                          if (!guard) return;
                          if (auto held = guard->reclaim(); !held)
                            log_line("Stillwander runs without its single-instance guard: " + held.error());
                        }});
  UpdaterService updater({.http = *http,
                          .installer = *installer,
                          .main_thread = main_thread,
                          .resources = resources,
                          .settings = context.updater,
                          .identity = platform.updater_identity(context.package.version)});
  register_updater_commands(dispatcher, updater);

  // 6. System notification service: the page's notification permission is the host's answer.
  const auto notifier =
      platform.make_notifier([&events](const std::string& key) { deliver_toast_action(events, key); });
  add_notification_permission_script(scripts);

  // The program's own command, the toast.
  register_notification_commands(dispatcher, *notifier);

  // 7. Presence service: tells the page when the user leaves the computer and comes back (sleep,
  // a locked screen, idle time). It only hears what the desktop signals, and idle time is watched
  // only once the page sets a threshold, so a user at the computer costs it nothing.
  PresenceTracker presence(wall_clock, emit_presence_to(events));
  const auto idle = platform.watch_presence(presence);
  register_presence_commands(dispatcher, presence, *idle);
  // And whether the user wants quiet (do-not-disturb, a full-screen window of another program in
  // front), so that a break waits instead of interrupting a call or a presentation.
  QuietTracker quiet(emit_quiet_to(events));
  const auto quiet_sources = platform.watch_quiet(quiet);
  register_quiet_commands(dispatcher, quiet);

  platform.run(config::kMainWindow, {dispatcher, events, scripts});
  return {};
}

}  // namespace stillwander
