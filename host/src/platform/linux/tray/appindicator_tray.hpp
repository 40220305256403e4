#pragma once

#include <filesystem>

#include "core/assets/embedded_files.hpp"
#include "core/threading/main_thread.hpp"
#include "core/tray/tray_host.hpp"
#include "platform/linux/tray/tray_presence.hpp"

namespace stillwander::platform {

// Tray icons as Ayatana app indicators (a StatusNotifierItem with a D-Bus menu, or the library's
// XEmbed fallback). The indicator reads its picture from a folder by icon name, so the program's
// own icon is written there once, when the first tray is made.
class AppIndicatorTrayHost : public TrayHost {
 public:
  // `presence` tells an indicator whether a watcher it has not found is there to be found;
  // `icon_folder` is a folder of the user's that the indicator (and a panel) can read.
  // `presence` and `main_thread` must outlive the host.
  AppIndicatorTrayHost(TrayPresence& presence, std::filesystem::path icon_folder, RgbaImage icon,
                       MainThread& main_thread)
      : presence_(presence), icon_folder_(std::move(icon_folder)), icon_(std::move(icon)), main_thread_(main_thread) {}

  std::expected<std::unique_ptr<TrayIcon>, std::string> create(const TrayOptions& options,
                                                               std::function<void()> on_activate) override;

 private:
  std::expected<void, std::string> write_icon_once();

  TrayPresence& presence_;
  std::filesystem::path icon_folder_;
  RgbaImage icon_;
  MainThread& main_thread_;
  bool icon_written_ = false;
  unsigned next_number_ = 1;
};

}  // namespace stillwander::platform
