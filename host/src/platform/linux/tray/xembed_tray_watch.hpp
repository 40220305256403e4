#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// Follows whether the X display has an XEmbed system tray: a tray owns the selection
// _NET_SYSTEM_TRAY_S<screen number> while it runs. The X server tells of every change of that
// selection's owner (a new tray, or the tray's window or client gone), so nothing is asked at
// intervals. On a display that is not X11 there is never such a tray.
class XembedTrayWatch {
 public:
  // `on_change` runs on the main loop whenever present() changes.
  XembedTrayWatch(GdkDisplay* display, std::function<void()> on_change);
  XembedTrayWatch(const XembedTrayWatch&) = delete;
  XembedTrayWatch& operator=(const XembedTrayWatch&) = delete;

  bool present() const { return present_; }

 private:
  static void on_owner_change(GtkClipboard* selection, GdkEvent* event, gpointer self) noexcept;
  bool owner_present() const;

  GdkDisplay* display_ = nullptr;  // an X11 display, or none
  GdkAtom selection_ = GDK_NONE;
  std::function<void()> on_change_;
  SignalConnection owner_change_;
  bool present_ = false;
};

}  // namespace stillwander::platform
