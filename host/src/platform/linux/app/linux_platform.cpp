#include "platform/linux/app/linux_platform.hpp"

#include <gdk/gdk.h>

#include "platform/linux/app/running_executable.hpp"
#include "platform/linux/bridge/bridge_scripts.hpp"
#include "platform/linux/notifications/freedesktop_notifier.hpp"
#include "platform/linux/presence/desktop_presence.hpp"
#include "platform/linux/presence/desktop_quiet.hpp"
#include "platform/linux/updater/curl_http_client.hpp"
#include "platform/linux/updater/executable_update.hpp"

namespace stillwander::platform {

LinuxPlatform::LinuxPlatform(Application& app, const CompiledContext& context, LinuxStart start)
    : app_(app),
      context_(context),
      start_(std::move(start)),
      engine_(context.assets, start_.folders),
      tray_presence_(gdk_display_get_default()),
      windows_([&app] { app.quit(); }),
      shell_(windows_),
      tray_host_(tray_presence_, own_folder(start_.folders.runtime) / "icons", context.default_icon, main_thread_),
      login_entries_(start_.folders.autostart),
      save_dialog_(windows_) {}

std::expected<std::filesystem::path, std::string> LinuxPlatform::executable() const { return running_executable(); }

std::unique_ptr<HttpClient> LinuxPlatform::make_http_client(const std::string& user_agent) {
  return std::make_unique<CurlHttpClient>(user_agent);
}

// A new version replaces the executable in place. Its tray icons go with its process, which
// ends as soon as the new one has started.
std::unique_ptr<UpdateInstaller> LinuxPlatform::make_installer(const std::filesystem::path& executable,
                                                               UpdateHandover handover) {
  auto update = std::make_unique<ExecutableUpdate>(executable, start_.arguments, std::move(handover.before_start),
                                                   std::move(handover.not_started));
  // Only the guard's holder may install, so only it may tidy up after an install killed halfway.
  if (start_.guard) update->remove_unfinished_installs();
  return update;
}

std::unique_ptr<DesktopNotifier> LinuxPlatform::make_notifier(std::function<void(const std::string&)> on_action) {
  return std::make_unique<FreedesktopNotifier>(std::move(on_action));
}

std::unique_ptr<IdleThreshold> LinuxPlatform::watch_presence(PresenceTracker& tracker) {
  return std::make_unique<DesktopPresence>(tracker, gdk_display_get_default());
}

std::unique_ptr<QuietSources> LinuxPlatform::watch_quiet(QuietTracker& tracker) {
  return std::make_unique<DesktopQuiet>(tracker, gdk_display_get_default());
}

void LinuxPlatform::add_bridge_scripts(PageScripts& scripts) { platform::add_bridge_scripts(scripts); }

void LinuxPlatform::run(const config::WindowConfig& main_window, const PageServices& page) {
  // A termination signal ends the program the way closing the last window does.
  app_.on_termination_signal([this] { windows_.destroy_all(); });
  windows_.open(main_window, context_.default_icon,
                {engine_, page.dispatcher, page.events, page.scripts, main_thread_, tray_presence_});
  engine_.set_automation_view([this, label = main_window.label]() -> WebKitWebView* {
    const WebWindow* window = windows_.find(label);
    return window ? window->view() : nullptr;
  });
  app_.run();  // until the last window is destroyed; then the exit hooks
}

}  // namespace stillwander::platform
