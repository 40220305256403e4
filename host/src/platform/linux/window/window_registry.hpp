#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/window/web_window.hpp"

namespace stillwander::platform {

// The open windows by label. A window leaves the registry the moment GTK destroys it; when the
// last one has gone, `on_last_window_gone` runs (that ends the program: nothing else, not even
// the tray, keeps it open).
class WindowRegistry {
 public:
  explicit WindowRegistry(std::function<void()> on_last_window_gone);
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  WebWindow& open(const config::WindowConfig& config, const RgbaImage& icon, WindowServices services);

  WebWindow* find(std::string_view label) const;
  std::vector<std::string> labels() const;

  // Destroys every open window, ending the program the way closing the last window does.
  void destroy_all();

 private:
  void retire(const std::string& label);
  static gboolean release_retired(gpointer self) noexcept;

  std::function<void()> on_last_window_gone_;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> open_;
  // Destroyed windows, kept until the signal that destroyed them has finished with them.
  std::vector<std::unique_ptr<WebWindow>> retired_;
  SourceId release_source_;
};

}  // namespace stillwander::platform
