// The Linux desktop as the host's composition takes it: GTK and GLib's event loop, WebKitGTK
// windows, the freedesktop services on D-Bus, XDG folders and autostart entries.
#pragma once

#include <string>
#include <vector>

#include "core/app/platform.hpp"
#include "core/context.hpp"
#include "platform/linux/app/application.hpp"
#include "platform/linux/autostart/xdg_autostart_entries.hpp"
#include "platform/linux/glib/glib_main_thread.hpp"
#include "platform/linux/glib/glib_scheduler.hpp"
#include "platform/linux/tray/appindicator_tray.hpp"
#include "platform/linux/tray/tray_presence.hpp"
#include "platform/linux/window/file_chooser_save_dialog.hpp"
#include "platform/linux/window/gtk_window_shell.hpp"
#include "platform/linux/window/web_engine.hpp"
#include "platform/linux/window/window_registry.hpp"

namespace stillwander::platform {

struct LinuxStart {
  UserFolders folders;
  InstanceGuard* guard;  // null when unguarded
  // The arguments this start was given (without the program path), before GTK took its own
  // options out of them: a new version is started with them.
  std::vector<std::string> arguments;
};

// Made once GTK has opened the display. `app` and `context` must outlive it.
class LinuxPlatform final : public Platform {
 public:
  LinuxPlatform(Application& app, const CompiledContext& context, LinuxStart start);

  MainThread& main_thread() override { return main_thread_; }
  Scheduler& scheduler() override { return scheduler_; }
  const UserFolders& folders() const override { return start_.folders; }
  InstanceGuard* instance_guard() override { return start_.guard; }
  UpdaterIdentity updater_identity(const std::string& version) const override { return {version, "linux", "x86_64"}; }
  std::expected<std::filesystem::path, std::string> executable() const override;

  WindowShell& window_shell() override { return shell_; }
  TrayHost& tray_host() override { return tray_host_; }
  LoginEntryStore& login_entries() override { return login_entries_; }
  SaveDialog& save_dialog() override { return save_dialog_; }
  std::unique_ptr<HttpClient> make_http_client(const std::string& user_agent) override;
  std::unique_ptr<UpdateInstaller> make_installer(const std::filesystem::path& executable,
                                                  UpdateHandover handover) override;
  std::unique_ptr<DesktopNotifier> make_notifier(std::function<void(const std::string&)> on_action) override;
  std::unique_ptr<IdleThreshold> watch_presence(PresenceTracker& tracker) override;
  std::unique_ptr<QuietSources> watch_quiet(QuietTracker& tracker) override;

  void add_bridge_scripts(PageScripts& scripts) override;
  void add_exit_hook(std::function<void()> hook) override { app_.add_exit_hook(std::move(hook)); }
  void run(const config::WindowConfig& main_window, const PageServices& page) override;

 private:
  Application& app_;
  const CompiledContext& context_;
  LinuxStart start_;
  GLibMainThread main_thread_;
  WebEngine engine_;
  // Whether the desktop has a tray, followed for the whole run: the windows hide in it on close
  // only while it is there.
  TrayPresence tray_presence_;
  WindowRegistry windows_;
  GtkWindowShell shell_;
  // The tray icon the page makes at run time, where the desktop has a tray. Its picture goes to
  // the runtime folder, where the panel (another process of the same user) reads it.
  AppIndicatorTrayHost tray_host_;
  GLibScheduler scheduler_;
  XdgAutostartEntries login_entries_;
  // Export asks for the file in GTK's save dialog over the calling window.
  FileChooserSaveDialog save_dialog_;
};

}  // namespace stillwander::platform
