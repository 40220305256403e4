/*
 * Registers the "window" service, through which a page reads and changes the state of open
 * windows. A handler made by query() or action() finds the window by the call's label and hands it
 * to a small function that talks to GTK; only get_all_windows needs no label. Nothing is cached
 * here: each call looks the window up again and asks for its present state. GTK's sizes and
 * positions are in logical pixels and are multiplied by the window's scale factor before they are
 * answered. The handlers refer to the registry, so it must outlive them.
 */
#include "platform/linux/window/window_commands.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/linux/window/app_theme.hpp"

namespace stillwander::platform {
namespace {

using WindowQuery = std::function<Json(const WebWindow&)>;
using WindowAction = std::function<void(WebWindow&, const Args&)>;

// The dereference at the end relies on fail() not returning when the label matches no window.
WebWindow& window_named(const WindowRegistry& windows, const Args& args) {
  const auto label = args.required<std::string>("label");
  WebWindow* window = windows.find(label);
  if (!window) args.fail("label", "names no open window (\"" + label + "\")");
  return *window;
}

GtkWidget* widget_of(const WebWindow& window) { return GTK_WIDGET(window.gtk_window()); }

// The state is a set of bits, so a window that is both fullscreen and kept above matches a test
// for either. Before the widget is realized it has no GdkWindow, and the answer is false.
bool has_state(const WebWindow& window, GdkWindowState state) {
  GdkWindow* gdk_window = gtk_widget_get_window(widget_of(window));
  return gdk_window && (gdk_window_get_state(gdk_window) & state) != 0;
}

int scale_of(const WebWindow& window) { return gtk_widget_get_scale_factor(widget_of(window)); }

Json physical_size(const WebWindow& window, int width, int height) {
  const int scale = scale_of(window);
  return Json{{"width", width * scale}, {"height", height * scale}};
}

Json physical_position(const WebWindow& window, int x, int y) {
  const int scale = scale_of(window);
  return Json{{"x", x * scale}, {"y", y * scale}};
}

// The window's frame on screen, decorations included (its content area before it is mapped).
GdkRectangle frame_of(const WebWindow& window) {
  GdkRectangle frame{};
  if (GdkWindow* gdk_window = gtk_widget_get_window(widget_of(window))) {
    gdk_window_get_frame_extents(gdk_window, &frame);
  } else {
    gtk_window_get_position(window.gtk_window(), &frame.x, &frame.y);
    gtk_window_get_size(window.gtk_window(), &frame.width, &frame.height);
  }
  return frame;
}

// The origin is that of the GdkWindow itself, inside any frame the window manager draws, so it can
// differ from outer_position() by the width of the border and the height of the title bar. Without
// a GdkWindow both fall back to the same GTK position and agree.
Json inner_position(const WebWindow& window) {
  int x = 0, y = 0;
  if (GdkWindow* gdk_window = gtk_widget_get_window(widget_of(window)))
    gdk_window_get_origin(gdk_window, &x, &y);
  else
    gtk_window_get_position(window.gtk_window(), &x, &y);
  return physical_position(window, x, y);
}

// GTK's size leaves out the window manager's frame, and it can be asked for before the window is
// shown.
Json inner_size(const WebWindow& window) {
  int width = 0, height = 0;
  gtk_window_get_size(window.gtk_window(), &width, &height);
  return physical_size(window, width, height);
}

Json title(const WebWindow& window) {
  // GTK gives null for a window whose title was never set, and a std::string must not be built
  // from null.
  const char* title = gtk_window_get_title(window.gtk_window());
  return Json(std::string(title ? title : ""));
}

Json outer_size(const WebWindow& window) {
  const GdkRectangle frame = frame_of(window);
  return physical_size(window, frame.width, frame.height);
}

Json outer_position(const WebWindow& window) {
  const GdkRectangle frame = frame_of(window);
  return physical_position(window, frame.x, frame.y);
}

// Urgency is what the desktop shows for both kinds of attention; null ends the request.
void request_user_attention(WebWindow& window, const Args& args) {
  const auto kind = args.optional<std::string>("value");
  // Both kinds have the same effect below, but any other text is still refused, before the hint is
  // touched.
  if (kind && *kind != "critical" && *kind != "informational")
    args.fail("value", "must be \"critical\", \"informational\" or null");
  gtk_window_set_urgency_hint(window.gtk_window(), kind ? TRUE : FALSE);
}

// Brings the window to the front on the workspace the user is looking at. The request comes
// from the user (a tray entry, a notification), so it carries the X server's current time: with
// the time of the window's own last input, which may be hours old, window managers take it for
// focus stealing and only flash the window.
void bring_forward(WebWindow& window) {
  GdkWindow* gdk_window = gtk_widget_get_window(widget_of(window));
  // GDK picks its backend at run time, and the X11 calls are valid only on an X11 window. The
  // other branch also serves a window that is not realized yet.
  if (gdk_window && GDK_IS_X11_WINDOW(gdk_window)) {
    // The move comes first, so that the window is presented on the current workspace and not on
    // the one where it was left.
    gdk_x11_window_move_to_current_desktop(gdk_window);
    gtk_window_present_with_time(window.gtk_window(), gdk_x11_get_server_time(gdk_window));
  } else {
    gtk_window_present(window.gtk_window());
  }
}

void show(WebWindow& window, const Args&) {
  // Showing a toplevel realizes it, so bring_forward() then finds a GdkWindow. In the other order,
  // a first show on X11 would miss the branch that uses the server time.
  gtk_widget_show(widget_of(window));
  bring_forward(window);
}

// A query or an action on the open window that the call's `label` names; an action answers null.
Dispatcher::SyncHandler query(const WindowRegistry& windows, WindowQuery query) {
  // Inside the lambda `query` is the captured function, not this one. It is moved in because the
  // handler outlives this call, while the registry is held by reference.
  return [&windows, query = std::move(query)](const Args& args) { return query(window_named(windows, args)); };
}

Dispatcher::SyncHandler action(const WindowRegistry& windows, WindowAction action) {
  return [&windows, action = std::move(action)](const Args& args) {
    // The label is resolved first, so an action runs only on a window that was found. The
    // arguments go along for actions that read more, such as "value".
    action(window_named(windows, args), args);
    return Json();
  };
}

}  // namespace

void register_window_commands(Dispatcher& dispatcher, WindowRegistry& windows) {
  // Takes a plain function pointer, so the lambdas given to it cannot capture anything. The
  // pointer is copied into the handler, which is still used after this function has returned.
  const auto flag = [&windows](bool (*read)(const WebWindow&)) {
    return query(windows, [read](const WebWindow& w) { return Json(read(w)); });
  };
  // For example, inner_size on a window of 800 by 600 at scale 2 answers a width of 1600 and a
  // height of 1200. The flags are read from GTK, except that minimizable comes from the window's
  // configuration alone and maximizable needs both to agree.
  dispatcher.add_service(
      "window",
      {
          {"is_visible", flag([](const WebWindow& w) { return gtk_widget_get_visible(widget_of(w)) != FALSE; })},
          {"is_minimized", flag([](const WebWindow& w) { return has_state(w, GDK_WINDOW_STATE_ICONIFIED); })},
          {"is_maximized", flag([](const WebWindow& w) { return gtk_window_is_maximized(w.gtk_window()) != FALSE; })},
          {"is_fullscreen", flag([](const WebWindow& w) { return has_state(w, GDK_WINDOW_STATE_FULLSCREEN); })},
          {"is_focused", flag([](const WebWindow& w) { return gtk_window_is_active(w.gtk_window()) != FALSE; })},
          {"is_decorated", flag([](const WebWindow& w) { return gtk_window_get_decorated(w.gtk_window()) != FALSE; })},
          {"is_resizable", flag([](const WebWindow& w) { return gtk_window_get_resizable(w.gtk_window()) != FALSE; })},
          // GTK has no switch of its own for these two; a window that cannot be resized cannot be
          // maximized either.
          {"is_maximizable",
           flag([](const WebWindow& w) { return w.config().maximizable && gtk_window_get_resizable(w.gtk_window()); })},
          {"is_minimizable", flag([](const WebWindow& w) { return w.config().minimizable; })},
          {"is_closable", flag([](const WebWindow& w) { return gtk_window_get_deletable(w.gtk_window()) != FALSE; })},
          {"is_enabled", flag([](const WebWindow& w) { return gtk_widget_get_sensitive(widget_of(w)) != FALSE; })},
          {"is_always_on_top", flag([](const WebWindow& w) { return has_state(w, GDK_WINDOW_STATE_ABOVE); })},
          {"title", query(windows, title)},
          {"inner_size", query(windows, inner_size)},
          {"outer_size", query(windows, outer_size)},
          {"inner_position", query(windows, inner_position)},
          {"outer_position", query(windows, outer_position)},
          {"scale_factor", query(windows, [](const WebWindow& w) { return Json(static_cast<double>(scale_of(w))); })},
          {"theme", query(windows, [](const WebWindow& w) { return Json(theme_name(current_theme(widget_of(w)))); })},
          {"show", action(windows, show)},
          {"hide", action(windows, [](WebWindow& w, const Args&) { gtk_widget_hide(widget_of(w)); })},
          {"set_focus", action(windows, [](WebWindow& w, const Args&) { bring_forward(w); })},
          {"unminimize", action(windows, [](WebWindow& w, const Args&) { gtk_window_deiconify(w.gtk_window()); })},
          {"request_user_attention", action(windows, request_user_attention)},
          {"destroy", action(windows, [](WebWindow& w, const Args&) { w.destroy_soon(); })},
          {"get_all_windows", [&windows](const Args&) { return Json(windows.labels()); }},
      });
}

}  // namespace stillwander::platform
