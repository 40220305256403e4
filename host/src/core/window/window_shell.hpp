// The desktop's windows as the window and app commands see them: the platform's window shell
// answers the queries and carries out the actions, the commands keep the names, the argument
// rules and the texts, so every platform answers the page alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stillwander {

enum class Theme { light, dark };

// "light" or "dark", as the page reads a theme.
const char* theme_name(Theme theme);

// The yes-or-no states a page may ask a window about.
enum class WindowFlag {
  visible,
  minimized,
  maximized,
  fullscreen,
  focused,
  decorated,
  resizable,
  maximizable,
  minimizable,
  closable,
  enabled,
  always_on_top,
};

// Sizes and positions in physical pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
};
struct PixelPosition {
  int x = 0;
  int y = 0;
};

enum class Attention { critical, informational };

// One open window. Outer means the frame with its decorations, inner the content area.
class ShellWindow {
 public:
  virtual ~ShellWindow() = default;

  virtual bool flag(WindowFlag flag) const = 0;
  virtual std::string title() const = 0;
  virtual PixelSize inner_size() const = 0;
  virtual PixelSize outer_size() const = 0;
  virtual PixelPosition inner_position() const = 0;
  virtual PixelPosition outer_position() const = 0;
  virtual double scale_factor() const = 0;
  // The theme the window is drawn in: the app's choice, else the system's.
  virtual Theme theme() const = 0;

  // Shows the window and brings it to the front on the workspace the user is looking at.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void focus() = 0;
  virtual void unminimize() = 0;
  // No kind ends the request.
  virtual void request_attention(std::optional<Attention> kind) = 0;
  // Destroys the window once the current call has been answered.
  virtual void destroy() = 0;
};

class WindowShell {
 public:
  virtual ~WindowShell() = default;

  // The open window labelled `label`, or null.
  virtual ShellWindow* find(std::string_view label) const = 0;
  virtual std::vector<std::string> labels() const = 0;
  // The version of the web engine that shows the UI, e.g. "2.50.6".
  virtual std::string engine_version() const = 0;
  // Draws the program's windows (and lets the pages see) the given theme; no theme follows the
  // system again. `caller` is the window that asked, null when it has gone.
  virtual void set_app_theme(ShellWindow* caller, std::optional<Theme> theme) = 0;
};

}  // namespace stillwander
