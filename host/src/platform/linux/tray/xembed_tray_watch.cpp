#include "platform/linux/tray/xembed_tray_watch.hpp"

#include <gdk/gdkx.h>

#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

XembedTrayWatch::XembedTrayWatch(GdkDisplay* display, std::function<void()> on_change)
    : on_change_(std::move(on_change)) {
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  display_ = display;
  GCharPtr name(g_strdup_printf("_NET_SYSTEM_TRAY_S%d", DefaultScreen(gdk_x11_display_get_xdisplay(display))));
  selection_ = gdk_atom_intern(name.get(), FALSE);
  // GTK asks the X server (XFixes) to report the owner changes of every selection it has a
  // clipboard object for; the object itself lives as long as the display.
  owner_change_ = SignalConnection(gtk_clipboard_get_for_display(display, selection_), "owner-change",
                                   G_CALLBACK(on_owner_change), this);
  present_ = owner_present();
}

bool XembedTrayWatch::owner_present() const {
  Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
  return XGetSelectionOwner(xdisplay, gdk_x11_atom_to_xatom_for_display(display_, selection_)) != None;
}

void XembedTrayWatch::on_owner_change(GtkClipboard*, GdkEvent*, gpointer self) noexcept {
  guarded("tray selection owner", [self] {
    auto& watch = *static_cast<XembedTrayWatch*>(self);
    const bool present = watch.owner_present();
    if (std::exchange(watch.present_, present) != present) watch.on_change_();
  });
}

}  // namespace stillwander::platform
