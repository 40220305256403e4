#pragma once

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <filesystem>

#include "core/assets/embedded_files.hpp"
#include "core/tray/tray_host.hpp"

namespace stillwander::platform {

// Tray icons as Ayatana app indicators (a StatusNotifierItem with a D-Bus menu, or the library's
// XEmbed fallback). The indicator reads its picture from a folder by icon name, so the program's
// own icon is written there once, when the first tray is made.
class AppIndicatorTrayHost : public TrayHost {
 public:
  // `session_bus` and `display` are only read, when a tray is made, to check that the session
  // has a tray at all; `icon_folder` is a private folder the indicator (and a panel) can read.
  AppIndicatorTrayHost(GDBusConnection* session_bus, GdkDisplay* display, std::filesystem::path icon_folder,
                       RgbaImage icon)
      : session_bus_(session_bus),
        display_(display),
        icon_folder_(std::move(icon_folder)),
        icon_(std::move(icon)) {}

  std::expected<std::unique_ptr<TrayIcon>, std::string> create(const TrayOptions& options,
                                                               std::function<void()> on_activate) override;

 private:
  std::expected<void, std::string> write_icon_once();

  GDBusConnection* session_bus_;
  GdkDisplay* display_;
  std::filesystem::path icon_folder_;
  RgbaImage icon_;
  bool icon_written_ = false;
  unsigned next_number_ = 1;
};

}  // namespace stillwander::platform
