#include "platform/linux/presence/x11_fullscreen_watch.hpp"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/presence/fullscreen_rule.hpp"
#include "platform/linux/glib/callback_guard.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

namespace {

// More states than a window manager defines (about a dozen): a longer list is read up to here.
constexpr long kMaxStateAtoms = 64;

using XDataPtr = GUniquePtr<unsigned char, XFree>;

// A property of 32-bit items of one of `types`, at most `max_items` of them; none when the window
// has no such property, it has another type or form, or the window is gone. Xlib hands 32-bit
// items over as longs.
std::optional<std::vector<unsigned long>> read_items(GdkDisplay* display, Window window, Atom property,
                                                     std::initializer_list<Atom> types, long max_items) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  XDataPtr data;
  gdk_x11_display_error_trap_push(display);
  const int status = XGetWindowProperty(gdk_x11_display_get_xdisplay(display), window, property, 0, max_items, False,
                                        AnyPropertyType, &actual_type, &format, &count, &left, out_ptr(data));
  if (gdk_x11_display_error_trap_pop(display) != 0 || status != Success) return std::nullopt;
  if (std::ranges::find(types, actual_type) == types.end() || format != 32 || !data) return std::nullopt;
  const auto* items = reinterpret_cast<const unsigned long*>(data.get());
  return std::vector<unsigned long>(items, items + count);
}

// Hears a window of another program's property changes, or no longer; whatever else this
// program asked of that window stays asked.
void hear_property_changes(GdkDisplay* display, Window window, bool hear) {
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  gdk_x11_display_error_trap_push(display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(xdisplay, window, &attributes)) {
    const long mask =
        hear ? attributes.your_event_mask | PropertyChangeMask : attributes.your_event_mask & ~PropertyChangeMask;
    XSelectInput(xdisplay, window, mask);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

}  // namespace

X11FullscreenWatch::X11FullscreenWatch(GdkDisplay* display, IsOwnWindow is_own_window, OnChange on_change)
    : display_(display),
      xdisplay_(gdk_x11_display_get_xdisplay(display)),
      root_(DefaultRootWindow(xdisplay_)),
      active_window_atom_(gdk_x11_get_xatom_by_name_for_display(display, "_NET_ACTIVE_WINDOW")),
      state_atom_(gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE")),
      fullscreen_atom_(gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE_FULLSCREEN")),
      is_own_window_(std::move(is_own_window)),
      on_change_(std::move(on_change)) {
  // The root window belongs to GDK: its events are asked through GDK, which keeps what it asked.
  GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
  gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  // Every event of the display, before GDK sees it: those of other programs' windows too.
  gdk_window_add_filter(nullptr, on_event, this);
  follow_active();
}

X11FullscreenWatch::~X11FullscreenWatch() {
  gdk_window_remove_filter(nullptr, on_event, this);
  follow(None);
}

GdkFilterReturn X11FullscreenWatch::on_event(GdkXEvent* xevent, GdkEvent*, gpointer self) noexcept {
  guarded("X11 full-screen watch",
          [&] { static_cast<X11FullscreenWatch*>(self)->heard(*static_cast<XEvent*>(xevent)); });
  return GDK_FILTER_CONTINUE;
}

void X11FullscreenWatch::heard(const XEvent& event) {
  if (event.type != PropertyNotify) return;
  const XPropertyEvent& change = event.xproperty;
  if (change.window == root_ && change.atom == active_window_atom_) return follow_active();
  if (change.window == active_ && active_ != None && change.atom == state_atom_) tell();
}

void X11FullscreenWatch::follow_active() {
  // Window managers give it the type WINDOW; tools that set it by hand (xprop) often CARDINAL.
  const auto named = read_items(display_, root_, active_window_atom_, {XA_WINDOW, XA_CARDINAL}, 1);
  const Window window = named && !named->empty() ? Window((*named)[0]) : None;
  // A window manager that names the root has nothing in front.
  follow(window == root_ ? None : window);
  tell();
}

void X11FullscreenWatch::follow(Window window) {
  if (window == active_) return;
  if (active_ != None && !active_own_) hear_property_changes(display_, active_, false);
  active_ = window;
  active_own_ = window != None && is_own_window_(window);
  // Asked before the state is read, so that no change after the reading goes unheard.
  if (active_ != None && !active_own_) hear_property_changes(display_, active_, true);
}

void X11FullscreenWatch::tell() {
  std::optional<ActiveWindow> active;
  std::optional<std::vector<unsigned long>> state;
  if (active_ != None) {
    if (!active_own_) state = read_items(display_, active_, state_atom_, {XA_ATOM}, kMaxStateAtoms);
    active = ActiveWindow{active_own_, state ? std::optional<std::span<const unsigned long>>(*state) : std::nullopt};
  }
  on_change_(fullscreen_in_front(active, fullscreen_atom_));
}

}  // namespace stillwander::platform
