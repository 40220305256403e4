#pragma once

#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <functional>

namespace stillwander::platform {

// Whether another program's full-screen window is in front on an X11 display: the root window's
// _NET_ACTIVE_WINDOW names the window in front, and that window's _NET_WM_STATE holds
// _NET_WM_STATE_FULLSCREEN. Both are followed through PropertyNotify events (on the root, and on
// the window in front for as long as it is in front), never read at intervals. The event mask of
// the program's own windows is left alone: GTK keeps it. Errors of windows that vanish while
// they are read are expected and trapped. Lives on the main thread, with GDK's display.
class X11FullscreenWatch {
 public:
  // Whether an X window is one of the program's own toplevels.
  using IsOwnWindow = std::function<bool(Window window)>;
  // With whether a full-screen window of another program is in front: once at once, then on each
  // change of the window in front or of its state.
  using OnChange = std::function<void(bool fullscreen)>;

  // `display` must be an X11 display, and outlive this.
  X11FullscreenWatch(GdkDisplay* display, IsOwnWindow is_own_window, OnChange on_change);
  ~X11FullscreenWatch();
  X11FullscreenWatch(const X11FullscreenWatch&) = delete;
  X11FullscreenWatch& operator=(const X11FullscreenWatch&) = delete;

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self) noexcept;
  void heard(const XEvent& event);
  // Follows the window the root now names as in front, then tells.
  void follow_active();
  void follow(Window window);
  void tell();

  GdkDisplay* display_;
  Display* xdisplay_;
  Window root_;
  Atom active_window_atom_;
  Atom state_atom_;
  Atom fullscreen_atom_;
  IsOwnWindow is_own_window_;
  OnChange on_change_;
  // The window in front (None for none) and whether it is one of ours.
  Window active_ = None;
  bool active_own_ = false;
};

}  // namespace stillwander::platform
