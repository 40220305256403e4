#pragma once

#include "core/window/window_shell.hpp"
#include "platform/linux/window/window_registry.hpp"

namespace stillwander::platform {

// The open GTK windows and the WebKitGTK engine that shows their pages.
class GtkWindowShell final : public WindowShell {
 public:
  explicit GtkWindowShell(const WindowRegistry& windows) : windows_(windows) {}

  ShellWindow* find(std::string_view label) const override { return windows_.find(label); }
  std::vector<std::string> labels() const override { return windows_.labels(); }
  std::string engine_version() const override;
  void set_app_theme(ShellWindow* caller, std::optional<Theme> theme) override;

 private:
  const WindowRegistry& windows_;
};

}  // namespace stillwander::platform
