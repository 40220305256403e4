// What a page may ask of its window and tell it to do, answered from GTK's own state.

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/linux/window/app_theme.hpp"
#include "platform/linux/window/web_window.hpp"

namespace stillwander::platform {
namespace {

bool has_state(GtkWidget* widget, GdkWindowState state) {
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  return gdk_window && (gdk_window_get_state(gdk_window) & state) != 0;
}

}  // namespace

GtkWidget* WebWindow::widget() const { return GTK_WIDGET(window_.get()); }

bool WebWindow::flag(WindowFlag flag) const {
  GtkWindow* window = window_.get();
  switch (flag) {
    case WindowFlag::visible: return gtk_widget_get_visible(widget()) != FALSE;
    case WindowFlag::minimized: return has_state(widget(), GDK_WINDOW_STATE_ICONIFIED);
    case WindowFlag::maximized: return gtk_window_is_maximized(window) != FALSE;
    case WindowFlag::fullscreen: return has_state(widget(), GDK_WINDOW_STATE_FULLSCREEN);
    case WindowFlag::focused: return gtk_window_is_active(window) != FALSE;
    case WindowFlag::decorated: return gtk_window_get_decorated(window) != FALSE;
    case WindowFlag::resizable: return gtk_window_get_resizable(window) != FALSE;
    // GTK has no switch of its own for these two; a window that cannot be resized cannot be
    // maximized either.
    case WindowFlag::maximizable: return config_.maximizable && gtk_window_get_resizable(window);
    case WindowFlag::minimizable: return config_.minimizable;
    case WindowFlag::closable: return gtk_window_get_deletable(window) != FALSE;
    case WindowFlag::enabled: return gtk_widget_get_sensitive(widget()) != FALSE;
    case WindowFlag::always_on_top: return has_state(widget(), GDK_WINDOW_STATE_ABOVE);
  }
  return false;
}

std::string WebWindow::title() const {
  const char* title = gtk_window_get_title(window_.get());
  return title ? title : "";
}

PixelSize WebWindow::physical(int width, int height) const {
  const int scale = gtk_widget_get_scale_factor(widget());
  return {width * scale, height * scale};
}

PixelPosition WebWindow::physical_position(int x, int y) const {
  const int scale = gtk_widget_get_scale_factor(widget());
  return {x * scale, y * scale};
}

// The window's frame on screen, decorations included (its content area before it is mapped).
GdkRectangle WebWindow::frame() const {
  GdkRectangle frame{};
  if (GdkWindow* gdk_window = gtk_widget_get_window(widget())) {
    gdk_window_get_frame_extents(gdk_window, &frame);
  } else {
    gtk_window_get_position(window_.get(), &frame.x, &frame.y);
    gtk_window_get_size(window_.get(), &frame.width, &frame.height);
  }
  return frame;
}

PixelSize WebWindow::inner_size() const {
  int width = 0, height = 0;
  gtk_window_get_size(window_.get(), &width, &height);
  return physical(width, height);
}

PixelSize WebWindow::outer_size() const {
  const GdkRectangle frame = this->frame();
  return physical(frame.width, frame.height);
}

PixelPosition WebWindow::inner_position() const {
  int x = 0, y = 0;
  if (GdkWindow* gdk_window = gtk_widget_get_window(widget()))
    gdk_window_get_origin(gdk_window, &x, &y);
  else
    gtk_window_get_position(window_.get(), &x, &y);
  return physical_position(x, y);
}

PixelPosition WebWindow::outer_position() const {
  const GdkRectangle frame = this->frame();
  return physical_position(frame.x, frame.y);
}

double WebWindow::scale_factor() const { return gtk_widget_get_scale_factor(widget()); }

Theme WebWindow::theme() const { return current_theme(widget()); }

void WebWindow::show() {
  gtk_widget_show(widget());
  focus();
}

void WebWindow::hide() { gtk_widget_hide(widget()); }

// Brings the window to the front on the workspace the user is looking at. The request comes
// from the user (a tray entry, a notification), so it carries the X server's current time: with
// the time of the window's own last input, which may be hours old, window managers take it for
// focus stealing and only flash the window.
void WebWindow::focus() {
  GdkWindow* gdk_window = gtk_widget_get_window(widget());
  if (gdk_window && GDK_IS_X11_WINDOW(gdk_window)) {
    gdk_x11_window_move_to_current_desktop(gdk_window);
    gtk_window_present_with_time(window_.get(), gdk_x11_get_server_time(gdk_window));
  } else {
    gtk_window_present(window_.get());
  }
}

void WebWindow::unminimize() { gtk_window_deiconify(window_.get()); }

// Urgency is what the desktop shows for both kinds of attention.
void WebWindow::request_attention(std::optional<Attention> kind) {
  gtk_window_set_urgency_hint(window_.get(), kind ? TRUE : FALSE);
}

}  // namespace stillwander::platform
