// What the composition of the host takes from the platform it runs on: the event loop and its
// timers, the desktop's services behind the interfaces core already has, and the program's
// windows. Each platform's entry builds one and hands it to compose_and_run.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/autostart/login_entry_store.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/bridge/page_scripts.hpp"
#include "core/config/config.hpp"
#include "core/folders/user_folders.hpp"
#include "core/history/save_dialog.hpp"
#include "core/notifications/desktop_notifier.hpp"
#include "core/presence/idle_threshold.hpp"
#include "core/presence/presence_tracker.hpp"
#include "core/presence/quiet_tracker.hpp"
#include "core/single_instance/instance_guard.hpp"
#include "core/threading/main_thread.hpp"
#include "core/threading/scheduler.hpp"
#include "core/tray/tray_host.hpp"
#include "core/updater/http_client.hpp"
#include "core/updater/updater_commands.hpp"
#include "core/updater/updater_identity.hpp"
#include "core/window/window_shell.hpp"

namespace stillwander {

// What a window's page is served with: the bridge's commands and events and the scripts every
// page runs at start.
struct PageServices {
  const Dispatcher& dispatcher;
  EventHub& events;
  const PageScripts& scripts;
};

// How an update hands over to the new version: `before_start` lets go of what the new instance
// must be able to take (stores saved, the single-instance guard), `not_started` takes it back
// when the new version could not be started, since this program then runs on.
struct UpdateHandover {
  std::function<void()> before_start;
  std::function<void()> not_started;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual MainThread& main_thread() = 0;
  virtual Scheduler& scheduler() = 0;
  virtual const UserFolders& folders() const = 0;
  // The guard this start holds; null when the program runs without one.
  virtual InstanceGuard* instance_guard() = 0;
  // Who asks for updates: this version, and the platform a release must serve.
  virtual UpdaterIdentity updater_identity(const std::string& version) const = 0;
  // The running program's file, for the login entry and the updater.
  virtual std::expected<std::filesystem::path, std::string> executable() const = 0;

  virtual WindowShell& window_shell() = 0;
  virtual TrayHost& tray_host() = 0;
  virtual LoginEntryStore& login_entries() = 0;
  virtual SaveDialog& save_dialog() = 0;
  virtual std::unique_ptr<HttpClient> make_http_client(const std::string& user_agent) = 0;
  virtual std::unique_ptr<UpdateInstaller> make_installer(const std::filesystem::path& executable,
                                                          UpdateHandover handover) = 0;
  // `on_action` gets the key of each action the user chooses on a notification.
  virtual std::unique_ptr<DesktopNotifier> make_notifier(std::function<void(const std::string&)> on_action) = 0;
  // The desktop's signs that the user left and came back, told to `tracker`; idle time is
  // watched once a threshold is set.
  virtual std::unique_ptr<IdleThreshold> watch_presence(PresenceTracker& tracker) = 0;
  virtual std::unique_ptr<QuietSources> watch_quiet(QuietTracker& tracker) = 0;

  // The scripts that connect a page to the bridge, first of every page's scripts.
  virtual void add_bridge_scripts(PageScripts& scripts) = 0;
  // Runs after the event loop, in the order added, however the program ends.
  virtual void add_exit_hook(std::function<void()> hook) = 0;
  // Opens the main window and runs the event loop until the last window is gone (a termination
  // signal closes them all); then the exit hooks.
  virtual void run(const config::WindowConfig& main_window, const PageServices& page) = 0;
};

}  // namespace stillwander
